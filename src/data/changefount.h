#pragma once
// Gives the text widgets below it the game's font, "font/ziti" (the CJK
// face), then removes itself. The interface draws every label in that one
// face, so applying it means making sure the face is loaded and that each
// text widget below uses the interface font.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace reef {

class changefount : public engine::Component {
public:
    // Resource name of the font; the CJK face when left empty.
    std::string font;

    static void Reflect(engine::TypeBuilder<changefount>& t) { t.Field("font", &changefount::font); }

    void Awake() override;
    // Applies the font to this object's text widget and every child's, in child order; returns how many.
    int Apply();
};

}  // namespace reef
