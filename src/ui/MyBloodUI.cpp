#include "src/ui/MyBloodUI.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "src/ui/Palette.h"

namespace reef {

namespace {

// Segments of each rounded end.
constexpr int kEndSegments = 8;
// How far the fill sits in front of the background, in bar units.
constexpr float kFillLift = 0.01f;

void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform()->children()) {
        SetLayerRecursively(*child->gameObject(), layer);
    }
}

}  // namespace

float MyBloodUI::ScaleAt(float d) {
    const float s = d / kUnitScaleDistance;
    return s < kMinScale ? kMinScale : s;
}

float MyBloodUI::Ratio(int hp, int maxHp) {
    if (maxHp <= 0) {
        return 0.0f;
    }
    return std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.0f, 1.0f);
}

engine::MeshPtr MyBloodUI::BarMesh(float left, glm::vec2 size) {
    engine::MeshBuilder b("BloodBar");
    const glm::vec3 normal{0.0f, 0.0f, -1.0f};
    const float w = std::max(size.x, 0.0f);
    const float h = std::max(size.y, 0.0f);
    const float r = std::min(h * 0.5f, w * 0.5f);
    const float y0 = 0.0f;
    // Outline, counter-clockwise seen from the front: the right end's half circle, then the left one.
    std::vector<glm::vec2> outline;
    outline.reserve(2 * (kEndSegments + 1));
    const glm::vec2 rightCentre{left + w - r, y0};
    const glm::vec2 leftCentre{left + r, y0};
    const float halfPi = glm::half_pi<float>();
    for (int i = 0; i <= kEndSegments; ++i) {
        const float a = -halfPi + glm::pi<float>() * static_cast<float>(i) / kEndSegments;
        outline.push_back(rightCentre + glm::vec2(std::cos(a) * r, std::sin(a) * (h * 0.5f)));
    }
    for (int i = 0; i <= kEndSegments; ++i) {
        const float a = halfPi + glm::pi<float>() * static_cast<float>(i) / kEndSegments;
        outline.push_back(leftCentre + glm::vec2(std::cos(a) * r, std::sin(a) * (h * 0.5f)));
    }
    const uint32_t centre = b.AddVertex({{left + w * 0.5f, y0, 0.0f}, normal, glm::vec4(1.0f), {0.5f, 0.5f}});
    const uint32_t first = centre + 1;
    for (const glm::vec2& p : outline) {
        const glm::vec2 uv{w > 0 ? (p.x - left) / w : 0.0f, h > 0 ? p.y / h + 0.5f : 0.5f};
        b.AddVertex({{p.x, p.y, 0.0f}, normal, glm::vec4(1.0f), uv});
    }
    const auto count = static_cast<uint32_t>(outline.size());
    for (uint32_t i = 0; i < count; ++i) {
        b.AddTriangle(centre, first + i, first + (i + 1) % count);
    }
    return b.Finish();
}

engine::GameObject* MyBloodUI::Background() const {
    engine::Transform* self = transform();
    return self->childCount() > 0 ? self->GetChild(0)->gameObject() : nullptr;
}

bool MyBloodUI::shown() const {
    engine::GameObject* background = Background();
    return background != nullptr && background->activeSelf();
}

void MyBloodUI::OnEnable() {
    if (!firstEnable_) {
        return;
    }
    firstEnable_ = false;
    if (engine::GameObject* camera = world().Find(kCameraName)) {
        playerPos = camera->transform();
    }
    SetLayerRecursively(*gameObject(), 0);
    engine::GameObject* background = Background();
    if (background == nullptr) {
        engine::log::Error("{}: the health bar has no background child; it is not shown", path());
        return;
    }
    if (auto* back = background->GetComponent<engine::MeshRenderer>()) {
        glm::vec4 c = back->material().color();
        c.a = kBackgroundAlpha;
        back->material().SetMainColor(c);
    }
    if (!HealthBar.alive()) {
        engine::Transform* back = background->transform();
        if (back->childCount() > 0) {
            HealthBar = back->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>();
        }
    }
    // The background and any backing behind it (an opaque frame keeps the back
    // dark over bright water) share the full bar's outline; the fill gets its own.
    const engine::MeshPtr outline = BarMesh(-size.x * 0.5f, size);
    for (engine::MeshFilter* mesh : background->GetComponentsInChildren<engine::MeshFilter>(true)) {
        if (!HealthBar.alive() || mesh->gameObject() != HealthBar->gameObject()) {
            mesh->SetMesh(outline);
        }
    }
    if (engine::MeshRenderer* fill = HealthBar.get()) {
        fill->transform()->SetLocalPosition({0.0f, 0.0f, -kFillLift});
    } else {
        engine::log::Error(
            "{}: the health bar has no fill (the background's first child); only the background shows",
            path());
    }
    ShowFill();
    background->SetActive(false);
}

void MyBloodUI::ShowFill() {
    engine::MeshRenderer* fill = HealthBar.get();
    if (fill == nullptr) {
        return;
    }
    const glm::vec2 inner = size - glm::vec2(2.0f * border);
    // Nothing left to draw: a sliver of rounded ends would read as health remaining.
    fill->gameObject()->SetActive(fillAmount_ > 0.0f);
    PaintFill();
    if (auto* mesh = fill->gameObject()->GetComponent<engine::MeshFilter>();
        mesh != nullptr && fillAmount_ > 0.0f) {
        mesh->SetMesh(BarMesh(-inner.x * 0.5f, {inner.x * fillAmount_, inner.y}));
    }
}

void MyBloodUI::Open() {
    if (engine::GameObject* background = Background()) {
        background->SetActive(true);
    }
    CalculateUI();
}

void MyBloodUI::Close() {
    if (engine::GameObject* background = Background()) {
        background->SetActive(false);
    }
}

void MyBloodUI::SetBlood(float ratio) {
    // NaN (a 0/0 from a caller) reads as empty, not as a full bar.
    const float clean = std::isnan(ratio) ? 0.0f : std::clamp(ratio, 0.0f, 1.0f);
    Open();
    if (clean != fillAmount_) {
        fillAmount_ = clean;
        ShowFill();
    }
}

void MyBloodUI::CalculateUI() {
    engine::Transform* camera = playerPos.get();
    if (camera == nullptr) {
        // No scene camera to face: the bar keeps its placement.
        return;
    }
    engine::Transform* self = transform();
    if (engine::Transform* holder = self->parent()) {
        holder->LookAt(camera->position());
        // Turned about its own up axis so its front, not its back, faces the camera.
        holder->Rotate(glm::vec3(0.0f, 180.0f, 0.0f));
    }
    const float d = glm::distance(camera->position(), self->position());
    self->SetLocalScale(glm::vec3(ScaleAt(d)));
}

void MyBloodUI::PaintFill() {
    // In the palette picked now (switched from the settings over a pause, it shows on return),
    // which in the colour-blind-safe one darkens as the creature weakens.
    if (engine::MeshRenderer* fill = HealthBar.get()) {
        const glm::vec4 colour = palette::HealthFill(world(), fillAmount_);
        if (fill->material().color() != colour) {
            fill->material().SetMainColor(colour);
        }
    }
}

void MyBloodUI::LateUpdate() {
    if (shown()) {
        CalculateUI();
        PaintFill();
    }
}

void MyBloodUI::Reflect(engine::TypeBuilder<MyBloodUI>& type) {
    type.Field("playerPos", &MyBloodUI::playerPos)
        .Field("HealthBar", &MyBloodUI::HealthBar)
        .Field("size", &MyBloodUI::size)
        .Field("border", &MyBloodUI::border);
}

}  // namespace reef
