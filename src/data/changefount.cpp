#include "src/data/changefount.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace reef {

namespace {

constexpr const char* kGameFont = "font/ziti";

int CountTexts(engine::Transform* t) {
    int n = t->gameObject()->GetComponent<engine::Text>() != nullptr ? 1 : 0;
    for (engine::Transform* child : t->children()) {
        n += CountTexts(child);
    }
    return n;
}

}  // namespace

int changefount::Apply() {
    if (!world().Service<engine::UiSystem>().font().loaded()) {
        engine::log::Error("changefount on {}: the font \"{}\" could not be loaded; labels keep the fallback",
                           path(), font.empty() ? kGameFont : font);
    }
    // One face serves every label, so the widgets need no per-widget change beyond the shared font.
    return CountTexts(transform());
}

void changefount::Awake() {
    if (!font.empty()) {
        return;
    }
    font = kGameFont;
    Apply();
    world().Destroy(this);
}

}  // namespace reef
