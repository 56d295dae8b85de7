#pragma once
// A plain battle screen for headless runs and until the full one lands: the
// crosshair, bullets left, score against the stage goal with its three star
// marks, the target readout the weapon fills, the danger label, the loaded
// special bullet, the danger warning and the no-fire strip. It registers
// itself as the current battle screen while it is enabled.

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/game/IBattleScreen.h"

namespace reef {

class GameManager;

class BattleHud : public engine::Component, public IBattleScreen {
public:
    // Height of the strip at the bottom of the screen where a lift does not fire, pixels.
    static constexpr float kNoFireStripPixels = 250.0f;

    // The three goal marks of a stage total: 40 %, 60 % and 80 %, each to the
    // nearest ten (a half goes to the even ten).
    static std::array<int, 3> GoalMarks(int sumAttack);
    // Marks passed by `score`: a mark counts once the score is above it.
    static int StarsFor(int score, int sumAttack);

    // --- set in the template ---
    engine::Ref<engine::Image> crosshair;
    engine::Ref<engine::Text> bulletText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Image> scoreBar;
    engine::Ref<engine::Text> starText;
    engine::Ref<engine::GameObject> targetPanel;  // the image behind the target name
    engine::Ref<engine::Text> targetName;
    engine::Ref<engine::Text> targetDescribe;
    engine::Ref<engine::Image> targetIcon;
    engine::Ref<engine::Text> dangerText;
    engine::Ref<engine::GameObject> bulletTypePanel;
    engine::Ref<engine::Text> bulletTypeText;
    engine::Ref<engine::GameObject> warning;
    engine::Ref<engine::Image> noFireStrip;

    // --- IBattleScreen ---
    void SetTargetName(const std::string& text) override;
    void SetTargetDescribe(const std::string& text) override;
    void ShowTargetImages(bool shown) override;
    void PlaceTargetReadout(const glm::vec2& describe, const glm::vec2& icon, const glm::vec2& name) override;
    void setshowhit(int hitnum) override;
    void changeshout(bool notshout) override;
    void openLens() override;
    void closeLens() override;
    void setbullettype(const std::string& name) override;
    void ShowWarning() override;
    void HideWarning() override;
    void StopOtherPop() override;
    void AddBullet(int count) override;

    // Change notifications of the game manager ("BulletNumber", "NowScore").
    void Display(engine::Object* sender, std::string property);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<BattleHud>& type);

    // What is shown now, for tests and the bot's log.
    bool stripShown() const { return lensOpen_; }
    bool inNoFireStrip() const { return isnotshout_; }

private:
    GameManager* Manager();
    void RefreshBullets();
    void RefreshScore();

    engine::Ref<GameManager> manager_;
    bool subscribed_ = false;
    bool lensOpen_ = false;
    bool isnotshout_ = false;
    // Last values written, so labels are rebuilt only when something changed.
    int shownBullets_ = -1;
    int shownBulletTotal_ = -1;
    int shownScore_ = -1;
    int shownGoal_ = -1;
};

}  // namespace reef
