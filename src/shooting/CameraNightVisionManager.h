#pragma once
// Night vision for the stage: dims the main light, puts the analog-television
// and white-balance effects on the gun camera and swaps every creature's body
// material. Lives on the scene camera, so the weapon is below it. Also runs the
// timed use of the battle screen's infrared button and makes sure a battle
// never ends with the scene left dark.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/NightVisionEffect.h"

namespace engine {
class Camera;
}

namespace reef {

class GameManager;
class WeaponScript;

// The analog-television look as the effect's makers describe it.
struct AnalogTvSettings {
    float scanlinesCount = 2000;
    float scale = 1;
    float noiseIntensity = 0.32f;
    float scanlinesIntensity = 0.8f;
    float distortion = -0.8f;
    float cubicDistortion = 0.97f;
};
// "Simple" white balance: the colour that should read as white.
struct WhiteBalanceSettings {
    glm::vec4 white{0.98f, 0.47f, 0.88f, 1.0f};
};

// The settings night vision uses.
inline constexpr AnalogTvSettings kNightAnalogTv{};
inline constexpr WhiteBalanceSettings kNightWhiteBalance{};

class CameraNightVisionManager : public engine::Component {
public:
    enum class State { night = 0, normal = 1 };

    // Main light intensity in each vision.
    static constexpr float kNightLightIntensity = 0.5f;
    static constexpr float kNormalLightIntensity = 1.5f;
    // Seconds of scaled time one use of the infrared button lasts.
    static constexpr float kCountdownSeconds = 8.0f;

    // What our full-screen effect draws for each of the two looks. The engine's
    // effect has no lens warp: the barrel distortion darkens the edges instead.
    static engine::PostEffectSettings AnalogTvEffect(const AnalogTvSettings& s = kNightAnalogTv);
    static engine::PostEffectSettings WhiteBalanceEffect(const WhiteBalanceSettings& s = kNightWhiteBalance);

    // The scene's manager; null when none is live.
    static CameraNightVisionManager* Instance() { return instance.get(); }

    State state = State::normal;

    void TurnToNightMode();
    void TurnToNarmal();

    // --- the infrared button's timed use ---
    // Switches to night vision for kCountdownSeconds (restarting a running countdown).
    void StartCountdown();
    // Ends a running countdown early and switches back; nothing when none runs.
    void StopCountdown();
    bool countdownRunning() const { return countdownRunning_; }
    // Seconds left of the running countdown; 0 when none runs.
    float countdownRemaining() const { return countdownRunning_ ? remaining_ : 0.0f; }

    // The weapon below the manager, else the live weapon; null when there is none.
    WeaponScript* Weapon() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<CameraNightVisionManager>& type);

private:
    static inline engine::Ref<CameraNightVisionManager> instance;

    void SetMainLight(float intensity);
    // Every creature of the wave manager, to its night (true) or normal material.
    void SwitchCreatures(bool night);
    // A countdown outlives its battle when the menu is back or its weapon is gone.
    bool BattleOver() const;

    bool countdownRunning_ = false;
    float remaining_ = 0;
    // What the countdown started with: its end follows them.
    engine::Ref<WeaponScript> countdownWeapon_;
    bool hadWeapon_ = false;
    engine::Ref<GameManager> countdownGame_;
};

}  // namespace reef
