#pragma once
// A tab group: tab buttons (UITag) numbered as they are added; opening one marks
// it open and the others closed and tells the group's owner which one it was.
// `tag` pairs a page object with its caption.

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "src/ui/UITag.h"

namespace reef {

struct tag {
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::Text> tex;
};

class taglist {
public:
    std::vector<engine::Ref<UITag>> lists;
    int nowaddid = 0;
    // Hears the id of every tab opened.
    std::function<void(int)> click;

    // Gives `t` the next id and makes its press open it; a missing tab still takes its id.
    void addtag(UITag* t);
    // Marks tab `id` open and the others closed, then calls `click` with `id`.
    void open(int id);
    size_t size() const { return lists.size(); }
};

}  // namespace reef
