#pragma once
// Two contracts of home screens built by others that the main menu calls:
// the coin burst and the catalogue viewer. The game side (game manager, wave
// manager, stage panel) is called directly.

namespace reef {

// The flying money item (the coin burst): the number of coins is set before it is activated.
class ICoinBurst {
public:
    virtual ~ICoinBurst() = default;
    virtual void SetItemCount(int count) = 0;
};

// The catalogue viewer home panel: shows its parts when its page is shown and
// closes them when another home panel is shown.
class ICatalogueViewer {
public:
    virtual ~ICatalogueViewer() = default;
    virtual void CloseAllParts() = 0;
    virtual void ShowAllParts() {}
};

}  // namespace reef
