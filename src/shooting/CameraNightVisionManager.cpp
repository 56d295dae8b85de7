#include "src/shooting/CameraNightVisionManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "src/core/DevKeys.h"
#include "src/creatures/INightVisionMode.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/shooting/WeaponScript.h"

namespace reef {

namespace {

// Our effect always draws luminance times a tint; the analog-television look
// keeps it neutral and leaves the colour to the white balance after it.
constexpr glm::vec4 kNeutralTint{1.0f, 1.0f, 1.0f, 1.0f};

// The gun camera's effects in the order they were added: analog television, then white balance.
std::vector<engine::NightVisionEffect*> GunEffects(engine::Camera& camera) {
    return camera.gameObject()->GetComponents<engine::NightVisionEffect>();
}

}  // namespace

engine::PostEffectSettings CameraNightVisionManager::AnalogTvEffect(const AnalogTvSettings& s) {
    engine::PostEffectSettings e;
    e.tint = kNeutralTint;
    e.brightness = s.scale;
    e.noise = s.noiseIntensity;
    // A sine of intensity i darkens the picture as much on average as our hard
    // lines darkened by i / 2.
    e.scanLines = s.scanlinesIntensity * 0.5f;
    e.scanLineCount = s.scanlinesCount;
    e.vignette = std::clamp(std::abs(s.distortion) * s.cubicDistortion, 0.0f, 1.0f);
    e.whiteBalance = glm::vec3(1.0f);
    return e;
}

engine::PostEffectSettings CameraNightVisionManager::WhiteBalanceEffect(const WhiteBalanceSettings& s) {
    // Each channel gains what makes `white` read as white; the largest gain is the
    // brightness, the rest is the tint, so tint x brightness is exactly that gain.
    const glm::vec3 white = glm::max(glm::vec3(s.white), glm::vec3(0.01f));
    const glm::vec3 gain = glm::vec3(1.0f) / white;
    const float peak = std::max({gain.r, gain.g, gain.b});
    engine::PostEffectSettings e;
    e.tint = glm::vec4(gain / peak, 1.0f);
    e.brightness = peak;
    e.noise = 0;
    e.scanLines = 0;
    e.vignette = 0;
    e.whiteBalance = glm::vec3(1.0f);
    return e;
}

void CameraNightVisionManager::Awake() {
    instance = this;
    state = State::normal;
}

WeaponScript* CameraNightVisionManager::Weapon() const {
    if (auto* below = gameObject()->GetComponentInChildren<WeaponScript>(true)) {
        return below;
    }
    // Empty once the weapon is destroyed, so a gun left over from the last battle is never touched.
    return WeaponScript::Instance.get();
}

void CameraNightVisionManager::SetMainLight(float intensity) {
    WaveManager* waves = WaveManager::instance();
    engine::Light* light = waves != nullptr ? waves->mainLight.get() : nullptr;
    if (light == nullptr) {
        engine::log::Warning("{}: the scene has no main light; night vision leaves the lighting alone",
                             path());
        return;
    }
    light->intensity = intensity;
}

void CameraNightVisionManager::SwitchCreatures(bool night) {
    WaveManager* waves = WaveManager::instance();
    if (waves == nullptr) {
        return;
    }
    for (engine::Transform* creature : waves->GetAllEnemy()) {
        if (auto* look = creature->gameObject()->GetComponent<INightVisionMode>()) {
            if (night) {
                look->TurnToNightVisionMode();
            } else {
                look->TurnToNormalMode();
            }
        }
    }
}

void CameraNightVisionManager::TurnToNightMode() {
    SetMainLight(kNightLightIntensity);
    state = State::night;
    WeaponScript* weapon = Weapon();
    if (weapon == nullptr) {
        return;
    }
    if (engine::Camera* camera = weapon->gunCamera.get()) {
        std::vector<engine::NightVisionEffect*> effects = GunEffects(*camera);
        // Added once per gun camera; later uses only switch them on.
        if (effects.empty()) {
            camera->gameObject()->AddComponent<engine::NightVisionEffect>()->settings = AnalogTvEffect();
        }
        if (effects.size() < 2) {
            camera->gameObject()->AddComponent<engine::NightVisionEffect>()->settings = WhiteBalanceEffect();
        }
        for (engine::NightVisionEffect* effect : GunEffects(*camera)) {
            effect->SetEnabled(true);
        }
    } else {
        engine::log::Warning("{}: the weapon has no gun camera; night vision adds no screen effect", path());
    }
    SwitchCreatures(true);
}

void CameraNightVisionManager::TurnToNarmal() {
    SetMainLight(kNormalLightIntensity);
    state = State::normal;
    WeaponScript* weapon = Weapon();
    if (weapon == nullptr) {
        return;
    }
    if (engine::Camera* camera = weapon->gunCamera.get()) {
        for (engine::NightVisionEffect* effect : GunEffects(*camera)) {
            effect->SetEnabled(false);
        }
    }
    SwitchCreatures(false);
}

void CameraNightVisionManager::StartCountdown() {
    countdownRunning_ = true;
    remaining_ = kCountdownSeconds;
    countdownWeapon_ = Weapon();
    hadWeapon_ = countdownWeapon_.alive();
    countdownGame_ = world().FindObjectOfType<GameManager>();
    TurnToNightMode();
}

void CameraNightVisionManager::StopCountdown() {
    if (!countdownRunning_) {
        return;
    }
    countdownRunning_ = false;
    remaining_ = 0;
    countdownWeapon_.reset();
    countdownGame_.reset();
    hadWeapon_ = false;
    TurnToNarmal();
    if (Weapon() == nullptr) {
        // The battle took its gun with it; the creatures still must not stay lit.
        SwitchCreatures(false);
    }
}

bool CameraNightVisionManager::BattleOver() const {
    if (hadWeapon_ && !countdownWeapon_.alive()) {
        return true;
    }
    GameManager* manager = countdownGame_.get();
    return manager != nullptr && manager->gameState == GameState::Menu;
}

void CameraNightVisionManager::Update() {
    const engine::Input& input = world().input();
    if (DevKeysEnabled(world())) {
        if (input.GetKeyDown("up")) {
            TurnToNightMode();
        } else if (input.GetKeyDown("down")) {
            TurnToNarmal();
        }
    }
    if (!countdownRunning_) {
        return;
    }
    if (BattleOver()) {
        StopCountdown();
        return;
    }
    remaining_ = std::max(0.0f, remaining_ - static_cast<float>(world().time().deltaTime));
    if (remaining_ <= 0.0f) {
        StopCountdown();
    }
}

void CameraNightVisionManager::OnDisable() {
    // A scene that leaves while the countdown runs must not carry the dark into the next one.
    StopCountdown();
}

void CameraNightVisionManager::OnDestroy() {
    StopCountdown();
    if (instance.get() == this) {
        instance.reset();
    }
}

void CameraNightVisionManager::Reflect(engine::TypeBuilder<CameraNightVisionManager>&) {}

}  // namespace reef
