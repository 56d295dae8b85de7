// The captions of the sounds that carry meaning, on the shipped menu: shown only with the
// option on, newest at the bottom, two at most, a sound heard again renewed, gone after their
// time in real time (bullet time does not keep them), in the player's language, and shown
// even with the effects muted.
#include "SidePanelMenuFixture.h"
#include "engine/io/Environment.h"
#include "src/core/AccessOptions.h"
#include "src/core/AudioManager.h"
#include "src/save/SaveData.h"
#include "src/ui/CaptionStrip.h"

namespace reef::test {
namespace {

class CaptionStripTest : public SidePanelMenuFixture {
protected:
    CaptionStripTest() {
        strip = world
                    .InstantiateDocument(
                        {{"name", "Captions"},
                         {"components", {{{"type", "RectTransform"}}, {{"type", "CaptionStrip"}}}}},
                        world.Find("UICanvas/bg")->transform(), "captions")
                    ->GetComponent<CaptionStrip>();
        Frames(1);
    }
    void Hear(AudioType sound) { AudioManager::Instance()->PlaySound(sound); }
    void Captions(bool on) {
        world.Service<engine::Environment>().settings.Set(access_options::kCaptionsKey, on);
    }
    using Lines = std::vector<std::string>;

    CaptionStrip* strip = nullptr;
};

TEST_F(CaptionStripTest, TheSoundsThatCarryMeaningAreCaptionedWhileTheOptionIsOn) {
    Hear(AudioType::危险);
    EXPECT_EQ(strip->shown(), Lines{}) << "off by default";
    Captions(true);
    Hear(AudioType::危险);
    EXPECT_EQ(strip->shown(), Lines{"[危险警报]"});
    Hear(AudioType::水下开枪);
    EXPECT_EQ(strip->shown(), Lines{"[危险警报]"}) << "a shot tells nothing a player does not see";
    Hear(AudioType::奖杯获得);
    EXPECT_EQ(strip->shown(), (Lines{"[危险警报]", "[获得奖杯]"}));
    Hear(AudioType::危险);
    EXPECT_EQ(strip->shown(), (Lines{"[获得奖杯]", "[危险警报]"}))
        << "heard again, it comes back to the bottom";
    Hear(AudioType::鱼加速游动);
    EXPECT_EQ(strip->shown(), (Lines{"[危险警报]", "[生物冲过来了]"})) << "the oldest makes way";
    Captions(false);
    Frames(1);
    EXPECT_EQ(strip->shown(), Lines{}) << "switched off, they go at once";
}

TEST_F(CaptionStripTest, CaptionsLastTheirTimeInRealTimeInThePlayersLanguageMutedOrNot) {
    Captions(true);
    SaveData::Instance().language = kLanguageEnglish;
    SaveData::Instance().MuteEffect = true;
    Hear(AudioType::星星达成);
    EXPECT_EQ(strip->shown(), Lines{"[Star reached]"}) << "a player who cannot hear may have muted the sound";
    world.time().timeScale = 0.01;  // bullet time
    Frames(static_cast<int>(CaptionStrip::kShownSeconds * 50) - 10);
    EXPECT_EQ(strip->shown(), Lines{"[Star reached]"});
    Frames(20);
    EXPECT_EQ(strip->shown(), Lines{});
    world.time().timeScale = 1;
}

}  // namespace
}  // namespace reef::test
