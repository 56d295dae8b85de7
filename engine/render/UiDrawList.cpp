/*
 * Hands out image ids from one atomic counter, starting at 1.
 */
#include "engine/render/UiDrawList.h"

#include <atomic>

namespace engine {

uint32_t NextUiImageId() {
    static std::atomic<uint32_t> next{1};
    return next++;
}

}  // namespace engine
