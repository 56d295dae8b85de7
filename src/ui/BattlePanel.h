#pragma once
// The in-battle screen: the stage goal as a score bar with three marks that
// turn into stars, the bullets left, the kill popup, the target readout the
// weapon fills, the danger warning, the special-bullet, night-vision and back
// buttons. It also ends the stage: the third star wins it, running out of
// bullets with fewer stars loses it. While it is live it is the game's
// IBattleScreen.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/data/ILocalisedLabel.h"
#include "src/data/MyEnemyData.h"
#include "src/data/MySceneData.h"
#include "src/ports/IBattleScreen.h"
#include "src/ui/UIBase.h"

namespace reef {

class GameManager;
class WaveManager;
class WeaponScript;

class BattlePanel : public UIBase, public IBattleScreen, public ILocalisedLabel {
public:
    // Seconds of scaled time one use of night vision lasts.
    static constexpr float kInfraredSeconds = 8.0f;
    // Time scales below this are bullet time.
    static constexpr float kBulletTimeScale = 0.99f;
    // Where the kill popup waits off screen, and how it is laid out.
    static constexpr float kPopupOffX = 700.0f;
    static constexpr float kPopupY = -300.0f;
    static constexpr float kPopupCharWidth = 33.333332f;
    static constexpr float kPopupPadding = 98.0f;

    // The three goal marks of a stage total: 40 %, 60 % and 80 %, each to the
    // nearest ten (a half goes to the even ten). Where tens would not give three
    // rising marks above 0, to the nearest whole point, each at least one above
    // the one before. All 0 for a total of 0 or less.
    static std::array<int, 3> GoalMarks(int sumAttack);
    // Score over goal; 0 when there is no goal yet (no creatures were summed).
    static float GoalRatio(int score, int sumAttack);

    // The live panel; null while none is.
    static BattlePanel* Instance() { return instance.get(); }

    // --- set in the template ---
    engine::Ref<engine::Text> pointTxt;  // its parent is the popup; the popup's second child its icon
    engine::Ref<engine::Transform> bulletContent;
    engine::Ref<engine::GameObject> item_Bullet;
    engine::Ref<engine::Image> image_Score;
    engine::Ref<engine::Image> image_AddScore;              // not used
    std::vector<engine::Ref<engine::Transform>> list_Goal;  // children "Star" and "Image" (with "Text")
    std::vector<engine::Ref<engine::ParticleSystem>> list_StarParticle;
    engine::Ref<engine::GameObject> gameObject_ReadyTween;
    engine::Ref<engine::GameObject> gameObject_FinishTween;
    engine::Ref<engine::Image> image_AddBullet;
    engine::Ref<engine::Text> text_AddBullet;
    engine::Ref<engine::Button> btn_Back;
    engine::Ref<engine::Text> target_describe_txt;
    engine::Ref<engine::Image> target_describe_icon;
    engine::Ref<engine::Image> waring;
    engine::Ref<engine::Button> infraredbtn;
    engine::Ref<engine::Image> infraredTime;
    std::string infraredactivesprite;
    std::string infraredinactivesprite;
    engine::Ref<engine::Button> touchnotbullet;
    engine::Ref<engine::GameObject> BulletList;
    engine::Ref<engine::Button> BTN_capture;
    engine::Ref<engine::Text> TEXT_capture;
    engine::Ref<engine::Button> newBtn_capture;
    engine::Ref<engine::Button> BTN_bait;
    engine::Ref<engine::Text> TEXT_bait;
    engine::Ref<engine::Button> newBtn_bait;
    engine::Ref<engine::Button> BTN_blast;
    engine::Ref<engine::Text> TEXT_blast;
    engine::Ref<engine::Button> newBtn_blast;
    engine::Ref<engine::Text> Texr_Bullet;
    engine::Ref<engine::Text> texr_showhit;
    engine::Ref<engine::Text> Text_BulletNum;
    engine::Ref<engine::Text> Texr_bullettype;
    engine::Ref<engine::Transform> ready;
    engine::Ref<engine::Transform> go;
    engine::Ref<engine::Transform> _starParent;
    // The burst shown where a star lands: a template handed out by the pool.
    engine::Ref<engine::GameObject> _starLight;
    std::vector<engine::Ref<engine::Image>> list_ExpImage;
    std::vector<engine::Ref<engine::Transform>> _starInitPos;
    // Where the target name sits; shown with the readout images.
    engine::Ref<engine::GameObject> targetNamePanel;
    // Optional: the score so far against the stage total, beside the score bar.
    engine::Ref<engine::Text> text_Score;
    // Optional: the crosshair, moved onto the aim ray's screen point by the weapon.
    engine::Ref<engine::RectTransform> crosshair;

    // --- run time ---
    engine::RoutineHandle InfraredCR{};
    bool donefillamount = false;
    bool startCheckBullet = false;
    bool hasbullet = true;
    bool isopen = false;
    bool flag_star_1 = false, flag_star_2 = false, flag_star_3 = false;
    bool last_flag_star_1 = false, last_flag_star_2 = false, last_flag_star_3 = false;
    bool PlayEnd_1 = false, PlayEnd_2 = false, PlayEnd_3 = false;
    std::array<float, 3> getnumber{};
    engine::RoutineHandle waitPointTxtCR{};
    std::vector<engine::Ref<engine::GameObject>> list_Bullet;
    std::vector<glm::vec3> _list_exp_temp;
    bool IsOpenLens = false;
    engine::Ref<engine::Image> notshout;
    bool isnotshout = false;
    int maxatk = 0;
    int smallatk = 0;
    std::vector<int> nowleverenemy;

    // --- called by others ---
    void renewbulletnum();
    void HitAttackExit();
    void Display(engine::Object* sender, std::string property);
    void Text_BulletNumByString(int nowBulletNum, int sumBulletNum);

    // --- buttons ---
    void OnCaptureClick();
    void OnBaitClick();
    void OnBlastClick();
    void OnUnloadClick();
    void OnInfraredClick();
    void OnBackClick();
    // Asks before the battle is given up; on yes runs `beforeLeaving` (a panel over the battle
    // closing), then leaves as the back button always has.
    static void AskToLeave(std::function<void()> beforeLeaving);
    void LeaveBattle();
    void ChangeBullet(int id);

    // Seconds of night vision left; 0 when it is not running.
    float infraredRemaining() const { return infraredRemaining_; }
    bool infraredRunning() const { return infraredRunning_; }
    bool warningShown() const;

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
    void PlaceCrosshair(const glm::vec2& screenPoint) override;
    void ShowWarning() override;
    void HideWarning() override;
    void StopOtherPop() override;
    void AddBullet(int count) override;

    // --- panel life cycle ---
    void Awake() override;
    // A change of language (the settings over the pause): the special bullets' labels again.
    void SetLocalisedText(const std::string& text) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnEnter() override;
    void OnExit() override;
    bool SteersKeysItself() const override { return true; }

    static void Reflect(engine::TypeBuilder<BattlePanel>& type);

private:
    static inline engine::Ref<BattlePanel> instance;
    // The special bullets' rings as the template draws them, read on first use.
    std::array<glm::vec4, 3> ringIdle_{};
    std::array<bool, 3> ringIdleKnown_{};

    GameManager* Manager();
    void Subscribe(GameManager* gm);
    void Unsubscribe();
    void SetGoalStar();
    void SetUpGoal();
    void SetBulletNumber(int count);
    void ShowBulletCount(GameManager* gm);
    void ShowScore(GameManager* gm);
    void PlaceGoalMarks(const std::array<int, 3>& marks);
    void CloseStarBursts();
    void ResetStars();
    void UpdateStars();
    void FlyStar(int index);
    void ShowStarBurst(const glm::vec3& at);
    void ShowNewHints(int level);
    void ShowNewFish();
    // Loads special kind `bulletId` while its stock lasts; without stock, offers more.
    void SpecialClick(int bulletId, const char* label, engine::Button* hint);
    // Lights the ring of the special bullet named `name` (empty: none) as loaded.
    void ShowLoadedSpecial(const std::string& name);
    // The pad's and the keyboard's buttons of the battle screen (BattlePanelPad.cpp).
    void ReadPadAndKeys();
    // Presses the button where a finger would, if a finger could (shown, not covered).
    bool PressLikeAFinger(engine::Button* button);
    // Loads the next (+1) or previous (-1) special bullet in stock, after the ordinary one.
    void StepSpecialBullet(int step);
    void StopInfrared();
    void StopPopup();
    void FlashWarning();
    void FitNoFireStrip();
    // Puts the danger frame and the goal marks in the palette the player picked, when it is
    // not the one shown (BattlePanelPalette.cpp).
    void ShowPalette();

    engine::Routine Banners();
    engine::Routine PointTxt(int score);
    engine::Routine SuccessRoutine();
    engine::Routine NoBulletRoutine();
    engine::Routine InfraredRoutine();

    engine::Ref<GameManager> manager_;
    bool firstEnabled_ = true;
    bool entered_ = false;
    bool infraredRunning_ = false;
    float infraredRemaining_ = 0;
    // Tweens of the kill popup, the score bar and the extra-bullets notice.
    engine::Tween popupTween_;
    engine::Tween barTween_;
    engine::Tween addBulletTween_;
    float warningClock_ = 0;
    // The stage total the goal marks were set up for.
    int goalTotal_ = 0;
    // Star bursts handed out by the pool; the pool's timed return dies with a scene
    // switch, so the panel puts its own away between battles.
    std::vector<engine::Ref<engine::GameObject>> starBursts_;
    // The palette the frame and the marks are in (unset: the template's), and the frame's
    // edges as the template made them.
    std::optional<bool> colourSafeShown_;
    std::vector<std::pair<engine::Ref<engine::RectTransform>, glm::vec2>> frameEdges_;
};

}  // namespace reef
