#pragma once
// One entry of the stage list: the stage number, up to three stars, and the
// content that fades and shrinks with its distance from the snap point. A tap
// on it (or Enter and the pad's A on its focus) brings it to the snap point,
// as a drag there does.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PointerEvents.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace reef {

struct MySceneData;

class LevelItem : public engine::Component, public engine::IPointerClickHandler {
public:
    engine::Ref<engine::Text> text_Level;
    // The three star images, in order; their grandparent is the star row.
    std::vector<engine::Ref<engine::GameObject>> starList;
    engine::Ref<engine::GameObject> mContentRootObj;
    // Turns while the entry is the snapped one.
    engine::Ref<engine::Transform> bg;
    // Shown over a stage that cannot be chosen yet, in place of its number.
    engine::Ref<engine::GameObject> lockMark;

    void Init() {}
    // Null hides the content (a stage id with no row).
    void SetItemData(const MySceneData* leveldata, int starCount);
    void SetStarCount(int count);
    void SetLocked(bool locked);
    bool locked() const { return locked_; }
    // Alpha (through the content's canvas group) and scale of the content.
    void SetFade(float t);

    void OnPointerClick(engine::PointerEventData& data) override;

    static void Reflect(engine::TypeBuilder<LevelItem>& t);

private:
    bool locked_ = false;
};

}  // namespace reef
