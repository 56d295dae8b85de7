#pragma once
// The pop-up of a caught fish: a copy of the bowl's template showing a render
// station's picture, growing in, then fading as its animation ends; it gives
// its station back and goes.

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/ui/RawImage.h"

namespace reef {

class showfish;

class showfishtex : public engine::Component, public engine::IAnimationEventReceiver {
public:
    // Seconds it grows in, and how long before its end it fades.
    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kFadeSeconds = 0.4f;
    // How long it stays when its template has no animator to end it.
    static constexpr double kFallbackSeconds = 2.0;

    engine::Ref<engine::Animator> anm;
    engine::Ref<showfish> showfish_;
    engine::Ref<engine::RawImage> img;
    // What the pop-up grows from and fades with (its content and group).
    engine::Ref<engine::Transform> content;

    void start(showfish* station);
    void end();

    void OnAnimationEvent(std::string_view function, float value) override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<showfishtex>& type);

private:
    engine::Routine EndLater();
    bool ended_ = false;
    bool fading_ = false;
};

}  // namespace reef
