/*
 * Fits a root canvas to the screen and works out how many pixels one canvas unit takes. OnEnable
 * registers the canvas and calls FitScreen, which asks an active CanvasScaler for the scale and
 * then writes the rect so that its size times the scale covers the screen. One ScaleFor derives
 * the scale from the screen and the settings; the other puts the interface scale on top and bounds
 * it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject()->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

void Canvas::OnEnable() {
    world().Service<UiSystem>().RegisterCanvas(this);
    // A nested canvas keeps the rect its own layout gives it; only the top one is fitted.
    if (isRootCanvas()) {
        const UiSystem& ui = world().Service<UiSystem>();
        FitScreen(world().screen().width, world().screen().height, ui.interfaceScale());
    }
}

void Canvas::OnDisable() {
    if (auto* ui = world().FindService<UiSystem>()) {
        ui->UnregisterCanvas(this);
    }
}

void Canvas::FitScreen(int width, int height, float extraScale) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (rt == nullptr) {
        if (!warnedNoRect_) {
            log::Error("{}: a canvas needs a RectTransform as its transform; nothing below it is laid out",
                       path());
            warnedNoRect_ = true;
        }
        return;
    }
    // At least one pixel each way: a zero side would make the scaler's ratio 0, and the division
    // by the scale below would break down.
    glm::vec2 screen(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    const bool extraValid = extraScale > 0 && std::isfinite(extraScale);
    float scale = extraValid ? extraScale : 1.0f;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->isActiveAndEnabled()) {
        scale = scaler->ScaleFor(screen, scale);
    }
    scaleFactor_ = scale;
    // A root canvas's parent space is the screen in pixels.
    if (rt->anchorMin() != glm::vec2(0.0f)) {
        rt->SetAnchorMin(glm::vec2(0.0f));
    }
    if (rt->anchorMax() != glm::vec2(0.0f)) {
        rt->SetAnchorMax(glm::vec2(0.0f));
    }
    // With a 1920x1080 screen and a scale of 1.5 the canvas is 1280x720 units. Here and below,
    // setters run only on a real change, so fitting the same screen again writes nothing.
    glm::vec2 size = screen / scale;
    if (rt->sizeDelta() != size) {
        rt->SetSizeDelta(size);
    }
    // Both anchors are at the parent's origin, so this is the pivot's place in pixels: a pivot of
    // 0.5, 0.5 on 1920x1080 lands at 960, 540.
    glm::vec2 at = rt->pivot() * screen;
    if (rt->anchoredPosition() != at) {
        rt->SetAnchoredPosition(at);
    }
    glm::vec3 s(scale, scale, 1.0f);
    if (rt->localScale() != s) {
        rt->SetLocalScale(s);
    }
    if (rt->localRotation() != glm::quat(1, 0, 0, 0)) {
        rt->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("minimumRoom", &CanvasScaler::minimumRoom);
}

float CanvasScaler::ScaleFor(glm::vec2 screen, float interfaceScale) const {
    const float base = ScaleFor(screen);
    float scale = base * interfaceScale;
    // The bound can trim the enlargement but not go below base. With base 1.5, interface scale 1.5
    // and a minimum room of 960x540 on 1920x1080, 2.25 is cut to 2; were the room to allow only
    // 1.2, the result would stay 1.5.
    if (interfaceScale > 1.0f && minimumRoom.x > 0 && minimumRoom.y > 0) {
        const float roomy = std::min(screen.x / minimumRoom.x, screen.y / minimumRoom.y);
        scale = std::min(scale, std::max(base, roomy));
    }
    return scale;
}

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    }
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1.0f;
    }
    if (screenMatchMode == ScreenMatchMode::Expand) {
        // The smaller ratio lets the whole reference fit: 1920x1200 against 1280x720 gives 1.5, a
        // canvas of 1280x800 units.
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    }
    // Blending in log space makes a match of 0.5 treat doubling width and
    // halving height as cancelling out.
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // For 2560x720 against 1280x720 the logs are 1 and 0, so a match of 0 gives 2, 0.5 gives about
    // 1.41 and 1 gives 1.
    return std::exp2(logW + (logH - logW) * match);
}

}  // namespace engine
