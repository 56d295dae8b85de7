#include "engine/platform/Display.h"

namespace engine {

void Display::SetFullscreen(bool on) {
    // A window that could not change keeps the mode it has.
    if (apply_ && !apply_(on)) {
        return;
    }
    fullscreen_ = on;
}

}  // namespace engine
