#pragma once
// The window's rewarded-video card: a full-screen "sponsored" overlay over
// everything (its own canvas, touches blocked), a small advert drawn from
// shapes, a countdown in real seconds and a close button — "跳过" before the
// end when the setting ads.allowSkip (default true) permits, "关闭" after.
// Taps on the advert report Clicked; closing reports Skipped or WatchedToEnd
// once, and the card removes itself.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/services/LocalRewardVideoService.h"

namespace reef {

class RewardAdCard : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Prefabs/UI/RewardAdCard";

    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> closeLabel;
    engine::Ref<engine::Button> advertButton;
    engine::Ref<engine::Image> progress;  // filled bar of the time watched
    engine::Ref<engine::RectTransform> fish;
    engine::Ref<engine::RectTransform> tail;
    std::vector<engine::Ref<engine::RectTransform>> bubbles;
    std::vector<engine::Ref<engine::RectTransform>> weeds;

    // Starts the showing: `length` real seconds, then the close button reads "关闭".
    void Begin(double length, bool allowSkip, std::function<void(AdCardOutcome)> report);
    // The player's close: Skipped before the end, WatchedToEnd after.
    void Close();

    double remaining() const { return remaining_; }
    bool watchedToEnd() const { return ended_; }

    void Awake() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<RewardAdCard>& t);

private:
    void ShowState();
    void Animate();

    std::function<void(AdCardOutcome)> report_;
    double length_ = 0;
    double remaining_ = 0;
    double shown_ = 0;  // real seconds since Begin, for the advert's motion
    bool allowSkip_ = true;
    bool ended_ = false;
    bool closed_ = false;
    int shownSeconds_ = -1;
    std::vector<glm::vec2> bubbleStart_;
};

// Presents rewarded videos on RewardAdCard overlays made from the card template.
class RewardAdPresenter : public IRewardAdPresenter {
public:
    explicit RewardAdPresenter(engine::World& world) : world_(world) {}
    void Present(double lengthSeconds, std::function<void(AdCardOutcome)> report) override;
    // The card on screen, or null.
    RewardAdCard* current() const { return current_.get(); }

private:
    engine::World& world_;
    engine::Ref<RewardAdCard> current_;
};

// Puts a RewardAdPresenter (one per world, a world service) in front of the
// local rewarded-video service, so windowed runs show the card.
void InstallRewardAdCard(engine::World& world);

}  // namespace reef
