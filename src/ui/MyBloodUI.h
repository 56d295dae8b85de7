#pragma once
// The health bar that floats over a creature: a slim rounded bar in the 3D
// scene that turns to face the scene camera and grows with distance so it
// keeps its size on screen. The creature shows it while it is aimed at and
// fills it with its hit-point ratio.
//
// Layout (the template "Prefabs/UI/BloodUI"): the bar's parent is the holder
// that turns; the bar's first child is the background, whose first child is
// the fill. Both are meshes made here, so the bar needs no texture.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/render/Mesh.h"
#include "src/creatures/IHealthBar.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace reef {

class MyBloodUI : public engine::Component, public IHealthBar {
public:
    static constexpr const char* kTemplatePath = "Prefabs/UI/BloodUI";
    static constexpr const char* kCameraName = "SceneCamera";
    // Distance at which the bar is drawn at scale 1; below half of it the bar stays at half size.
    static constexpr float kUnitScaleDistance = 20.0f;
    static constexpr float kMinScale = 0.5f;
    static constexpr float kBackgroundAlpha = 0.5f;

    // The local scale of the bar at distance `d` from the camera.
    static float ScaleAt(float d);
    // Fill for `hp` of `maxHp`, clamped to 0…1; 0 when maxHp is not positive.
    static float Ratio(int hp, int maxHp);
    // A rounded bar of `size` (x, y) from x = left, centred on y = 0, in the x/y
    // plane facing -z; the ends are half circles as far as the length allows.
    static engine::MeshPtr BarMesh(float left, glm::vec2 size);

    // --- set in the template or when first enabled ---
    engine::Ref<engine::Transform> playerPos;
    engine::Ref<engine::MeshRenderer> HealthBar;  // the fill
    // Bar size in units at scale 1, and the rim of background around the fill.
    glm::vec2 size{2.4f, 0.26f};
    float border = 0.045f;

    // --- IHealthBar ---
    void Open() override;
    void Close() override;
    void SetBlood(float ratio) override;

    // Turns the holder to face playerPos and sizes the bar for its distance.
    void CalculateUI();

    float fillAmount() const { return fillAmount_; }
    bool shown() const;

    void OnEnable() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<MyBloodUI>& type);

private:
    engine::GameObject* Background() const;
    void ShowFill();
    void PaintFill();

    bool firstEnable_ = true;
    float fillAmount_ = 1.0f;
};

}  // namespace reef
