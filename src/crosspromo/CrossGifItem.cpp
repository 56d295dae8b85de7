/*
 * Plays a promoted game's icon as an endless coroutine over a frame list that it only points to.
 */
#include "src/crosspromo/CrossGifItem.h"

namespace reef {

void CrossGifItem::Reflect(engine::TypeBuilder<CrossGifItem>& t) {
    t.Field("btn_Click", &CrossGifItem::btn_Click)
        .Field("Icon", &CrossGifItem::Icon)
        .Field("Select", &CrossGifItem::Select);
}

void CrossGifItem::GifInit(const CrossPackageNeed& entry) {
    crossPackageNeed = entry;
    if (engine::Button* button = btn_Click.get()) {
        button->gameObject()->SetActive(true);
    }
}

// The earlier loop is stopped first, or two loops would write to the same icon in turn.
void CrossGifItem::Animate(const std::vector<std::shared_ptr<engine::UiImage>>* frames) {
    if (animation_) {
        StopCoroutine(animation_);
    }
    animation_ = StartCoroutine(PlayFrames(frames));
}

engine::Routine CrossGifItem::PlayFrames(const std::vector<std::shared_ptr<engine::UiImage>>* frames) {
    // The list may still be empty at the start, and its size is read again on each step, so frames
    // added later join in.
    co_await engine::WaitUntil([frames] { return !frames->empty(); });
    if (Icon) {
        Icon->gameObject()->SetActive(true);
    }
    for (;;) {
        for (size_t i = 0; i < frames->size(); ++i) {
            // Looked up anew for each frame because the icon can go away during a wait; the
            // routine then ends.
            engine::RawImage* icon = Icon.get();
            if (icon == nullptr) {
                co_return;
            }
            icon->image = (*frames)[i];
            ++framesShown_;
            co_await engine::WaitForSecondsRealtime(kFrameSeconds);
        }
        // This wait also keeps the endless loop yielding if the list is ever emptied.
        co_await engine::WaitForSecondsRealtime(kFrameSeconds);
    }
}

}  // namespace reef
