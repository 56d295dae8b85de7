/*
 * Keeps a tab's id equal to its index in `lists`, which open relies on when it compares the two.
 */
#include "src/ui/taglist.h"

namespace reef {

void taglist::addtag(UITag* t) {
    const int id = nowaddid++;
    lists.emplace_back(t);
    if (t == nullptr) {
        return;
    }
    t->id = id;
    // The handler holds `this`, so the group must stay at the same address for as long as the tab
    // can be pressed.
    t->useval = [this](int opened) { open(opened); };
}

void taglist::open(int id) {
    for (size_t i = 0; i < lists.size(); ++i) {
        if (UITag* t = lists[i].get()) {
            t->setopen(static_cast<int>(i) == id);
        }
    }
    if (click) {
        click(id);
    }
}

}  // namespace reef
