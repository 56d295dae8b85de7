#pragma once
// The results panel of a won stage: rates the stage with up to three stars,
// pays the score into the save record once (or three times over after a
// rewarded ad), advances progress, records a trophy won in this battle and
// sends the player back to the stage list, scrolled to the next stage.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/ui/UIBase.h"

namespace reef {

class GameManager;

class SuccessPanel : public UIBase {
public:
    // Coins of the burst for a single and for a triple reward.
    static constexpr int kSingleCoins = 5;
    static constexpr int kTripleCoins = 10;
    // Seconds between the steps of the star sequence.
    static constexpr float kStarStepSeconds = 0.2f;
    // Seconds between the triple reward and the panel closing.
    static constexpr float kTripleCloseSeconds = 0.5f;
    // Degrees per second the light rays turn.
    static constexpr float kGuangDegreesPerSecond = 20.0f;
    // The trophy badge's pop-in, seconds of scaled time.
    static constexpr float kTrophyPopDelay = 0.4f;
    static constexpr float kTrophyPopSeconds = 0.3f;
    // Battle result code of a won stage for the analytics event.
    static constexpr int kBattleWon = 3;

    // Marks the trophy won in the second save record with trophy time 0 and
    // logs the item change; a won trophy is never taken back.
    static void RecordTrophy(int trophyId);

    // --- set in the template ---
    std::vector<engine::Ref<engine::ParticleSystem>> array_Star;  // one per star slot
    std::vector<engine::Ref<engine::GameObject>> array_StarObj;   // same order as array_Star
    engine::Ref<engine::Button> btn_Get;
    engine::Ref<engine::Button> btn_Double;
    engine::Ref<engine::Text> text_Money;
    engine::Ref<engine::RawImage> rawImage_Trophy;
    engine::Ref<engine::GameObject> Guang;
    // Optional: "得分 score / goal" under the stars.
    engine::Ref<engine::Text> text_Score;

    // Stars for a score against the stage goal: one for each of the battle
    // screen's goal marks (BattlePanel::GoalMarks, about 0.4, 0.6 and 0.8 of the
    // goal) the score has reached. A goal of 0 or less rates 0.
    static int StarsForScore(int score, int sumAttack);

    void Awake() override;
    void Update() override;

    void OnEnter() override;
    void OnPause() override {}
    void OnResume() override {}
    void OnExit() override;

    void SetStar();
    void SetData();
    // Shows the battle's stars (nowStar as the panel opened), not the stored rating; the
    // argument is unused.
    engine::Routine StarTween(int starCount);
    void ResetPanel();
    void btn_GetClick();
    // Esc or the pad's B: the collect button's way out (the single reward), once it is shown and
    // nothing was paid yet; false when there is nothing to do.
    bool Back();
    void btn_AdGetClick();
    void Ad1CallBack();
    void close();
    void DisableJiangBei();
    void ShowTrophy(int index);

    // Whether this win's reward has been paid (by either button).
    bool collected() const { return collected_; }
    // The rating SetStar stored for this win.
    int ratedStars() const { return ratedStars_; }
    // The battle's stars the sequence shows.
    int shownStars() const { return shownStars_; }

    static void Reflect(engine::TypeBuilder<SuccessPanel>& t);

private:
    engine::Routine CloseAfterTriple();
    // Pays the coins of a trophy won in this battle (the trophy table's Money), with a coin burst.
    void PayTrophy(int trophyId);
    // The reward of this win as a whole number of coins, never past INT_MAX.
    static int Multiplied(int score, int factor);

    // One reward per win: the collect button and the ad's reward share it, so
    // a tap while the triple reward's close is pending pays nothing more.
    bool collected_ = false;
    // The stage's score and trophy, taken when the panel opens: opening moves the stage
    // list on, which loads the next stage's scene and its fresh game manager.
    int reward_ = 0;
    bool trophy_ = false;
    int shownStars_ = 0;
    int ratedStars_ = 0;
};

}  // namespace reef
