#pragma once
// Panels that fade in and out as a whole (the ranking, the profile) instead of
// growing in: the canvas group on the panel's root goes from 0 to 1 on entry, and
// back to 0 on exit, after which the panel is switched off.

#include "engine/tween/Tween.h"

namespace reef {

class UIBase;

// Activates the panel at alpha 0 and fades it in over `seconds`; `running` holds the fade.
void FadePanelIn(UIBase& panel, engine::Tween& running, float seconds);
// Fades the panel out over `seconds`, then switches it off.
void FadePanelOut(UIBase& panel, engine::Tween& running, float seconds);

}  // namespace reef
