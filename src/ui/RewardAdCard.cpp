/*
 * Plays a rewarded ad as a card over the game and tells the caller how it ended. RewardAdPresenter
 * closes any earlier card, instantiates the template and calls Begin, which takes the callback and
 * resets the state. From then on Update counts down and redraws through ShowState and Animate,
 * until Close sends the final outcome and destroys the card. Clicks on the advert go through the
 * same callback without ending the showing.
 */
#include "src/ui/RewardAdCard.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "src/data/DataManager.h"
#include "src/services/ServiceSdks.h"

namespace reef {

namespace {
constexpr float kPi = 3.14159265f;
// The advert's stage is 680 wide; the fish swims across it and comes round again.
constexpr float kSwimWidth = 900.0f;
constexpr float kSwimSpeed = 150.0f;  // canvas units per real second
constexpr float kBubbleRise = 60.0f;
constexpr float kBubbleSpan = 320.0f;
}  // namespace

void RewardAdCard::Reflect(engine::TypeBuilder<RewardAdCard>& t) {
    t.Field("countdownText", &RewardAdCard::countdownText)
        .Field("closeButton", &RewardAdCard::closeButton)
        .Field("closeLabel", &RewardAdCard::closeLabel)
        .Field("advertButton", &RewardAdCard::advertButton)
        .Field("progress", &RewardAdCard::progress)
        .Field("fish", &RewardAdCard::fish)
        .Field("tail", &RewardAdCard::tail)
        .Field("bubbles", &RewardAdCard::bubbles)
        .Field("weeds", &RewardAdCard::weeds);
}

void RewardAdCard::Awake() {
    // The listeners hold a Ref and test it, so a click that comes after the card is destroyed does
    // nothing.
    engine::Ref<RewardAdCard> self(this);
    if (closeButton.alive()) {
        closeButton->onClick.AddListener([self] {
            if (self.alive()) {
                self->Close();
            }
        });
    }
    if (advertButton.alive()) {
        advertButton->onClick.AddListener([self] {
            // Clicks can be reported repeatedly while the card is up; Close empties report_, so
            // none follow the final outcome.
            if (self.alive() && self->report_ && !self->closed_) {
                self->report_(AdCardOutcome::Clicked);
            }
        });
    }
    // The resting positions are taken once, because Animate overwrites them each frame. A dead
    // entry still gets a zero, which keeps the indexes in step with bubbles.
    for (const auto& b : bubbles) {
        bubbleStart_.push_back(b.alive() ? b->anchoredPosition() : glm::vec2(0.0f));
    }
}

void RewardAdCard::Begin(double length, bool allowSkip, std::function<void(AdCardOutcome)> report) {
    report_ = std::move(report);
    length_ = std::max(0.0, length);
    remaining_ = length_;
    allowSkip_ = allowSkip;
    ended_ = false;
    closed_ = false;
    shown_ = 0;
    // No real count is -1, so the first ShowState writes the countdown text.
    shownSeconds_ = -1;
    ShowState();
    Animate();
}

void RewardAdCard::Close() {
    if (closed_) {
        return;
    }
    if (!ended_ && !allowSkip_) {
        return;  // the button is hidden then; a scripted click changes nothing either
    }
    closed_ = true;
    // Moved to a local so the outcome can be sent only once, and sent last, when the card is
    // already hidden and marked closed.
    auto report = std::move(report_);
    report_ = nullptr;
    gameObject()->SetActive(false);
    world().Destroy(gameObject());
    if (report) {
        report(ended_ ? AdCardOutcome::WatchedToEnd : AdCardOutcome::Skipped);
    }
}

void RewardAdCard::Update() {
    if (closed_) {
        return;
    }
    // Real seconds: the game may pause itself (time scale 0) while an ad covers it.
    const double dt = time().unscaledDeltaTime;
    shown_ += dt;
    if (!ended_) {
        remaining_ = std::max(0.0, remaining_ - dt);
        // A leftover from the repeated subtraction counts as zero, so it cannot hold the end back
        // by a frame.
        if (remaining_ <= 1e-9) {
            remaining_ = 0;
            ended_ = true;
        }
        ShowState();
    }
    Animate();
}

void RewardAdCard::ShowState() {
    // Rounded up, so 4.2 seconds left reads as 5; the small allowance keeps 3.0000001 from reading
    // as 4.
    const int seconds = static_cast<int>(std::ceil(remaining_ - 1e-6));
    // The text is rewritten only when the whole second changes. The test on ended_ is needed for a
    // length of 0, where the count is already 0 before the end and the reward text would never
    // appear.
    if (countdownText.alive() && (seconds != shownSeconds_ || ended_)) {
        const DataManager* texts = DataManager::Instance();
        countdownText->SetText(ended_ ? texts->GetLocalName("奖励已获得")
                                      : texts->GetLocalName("广告剩余 {} 秒", seconds));
    }
    shownSeconds_ = seconds;
    if (progress.alive()) {
        // A zero length shows a full bar instead of dividing by zero.
        progress->SetFillAmount(length_ > 0 ? static_cast<float>(1.0 - remaining_ / length_) : 1.0f);
    }
    if (closeButton.alive()) {
        closeButton->gameObject()->SetActive(ended_ || allowSkip_);
    }
    if (closeLabel.alive()) {
        closeLabel->SetText(DataManager::Instance()->GetLocalName(ended_ ? "关闭" : "跳过"));
    }
}

void RewardAdCard::Animate() {
    const float t = static_cast<float>(shown_);
    if (fish.alive()) {
        // Runs from -450 to 450 in 6 seconds and then jumps back; the range is wider than the
        // stage.
        const float x = std::fmod(t * kSwimSpeed, kSwimWidth) - kSwimWidth / 2;
        const float y = 20.0f + std::sin(t * 2.2f) * 18.0f;
        fish->SetAnchoredPosition({x, y});
        // The cosine of the same phase follows the vertical motion: the tilt is greatest halfway
        // through the bob and zero at its top and bottom.
        fish->SetLocalEulerAngles({0.0f, 0.0f, std::cos(t * 2.2f) * 6.0f});
    }
    if (tail.alive()) {
        tail->SetLocalEulerAngles({0.0f, 0.0f, 45.0f + std::sin(t * 9.0f) * 14.0f});
    }
    for (size_t i = 0; i < bubbles.size() && i < bubbleStart_.size(); ++i) {
        if (!bubbles[i].alive()) {
            continue;
        }
        // The 97 units per index spread the bubbles along the rise: bubble 4 starts at 388, which
        // wraps to 68. A full rise of 320 takes about 5.3 seconds.
        const float phase = std::fmod(t * kBubbleRise + static_cast<float>(i) * 97.0f, kBubbleSpan);
        const glm::vec2 start = bubbleStart_[i];
        bubbles[i]->SetAnchoredPosition(
            {start.x + std::sin(t * 3.0f + static_cast<float>(i)) * 6.0f, start.y + phase});
    }
    for (size_t i = 0; i < weeds.size(); ++i) {
        if (weeds[i].alive()) {
            // Each weed sways 60 degrees of phase ahead of the one before it, so the row moves as
            // a wave.
            weeds[i]->SetLocalEulerAngles(
                {0.0f, 0.0f, std::sin(t * 1.6f + static_cast<float>(i) * kPi / 3) * 8.0f});
        }
    }
}

void RewardAdPresenter::Present(double lengthSeconds, std::function<void(AdCardOutcome)> report) {
    if (RewardAdCard* old = current_.get()) {
        // One showing at a time: a new one closes the card still up.
        old->Close();
    }
    const auto& settings = world_.Service<engine::Environment>().settings;
    const bool allowSkip = settings.GetBool("ads.allowSkip", true);
    engine::IResourceProvider* resources = world_.resources();
    engine::GameObject* prefab =
        resources != nullptr ? resources->LoadPrefab(RewardAdCard::kTemplatePath) : nullptr;
    engine::GameObject* go = prefab != nullptr ? world_.Instantiate(prefab) : nullptr;
    RewardAdCard* card = go != nullptr ? go->GetComponent<RewardAdCard>() : nullptr;
    if (card == nullptr) {
        // Without a card the ad plays unseen, as it does headless: the player still gets the reward.
        engine::log::Error(
            "ad card template {} is missing or has no RewardAdCard; the ad plays to its end unseen",
            RewardAdCard::kTemplatePath);
        if (go != nullptr) {
            world_.Destroy(go);
        }
        report(AdCardOutcome::WatchedToEnd);
        return;
    }
    // A scene load during the ad must not take the card (and the reward) with it.
    world_.DontDestroyOnLoad(go);
    go->transform()->SetAsLastSibling();
    current_ = card;
    card->Begin(lengthSeconds, allowSkip, std::move(report));
}

void InstallRewardAdCard(engine::World& world) {
    auto& presenter = world.Service<RewardAdPresenter>();
    // A service of another type makes the cast null and is left as it is.
    if (auto* local = dynamic_cast<LocalRewardVideoService*>(&world.Service<ServiceSdks>().rewardVideo())) {
        local->SetPresenter(&presenter);
    }
}

}  // namespace reef
