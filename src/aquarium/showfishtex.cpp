/*
 * Runs a pop-up from its first frame to its removal. start() ties it to a station, shows that
 * station's render texture and starts the growth. Update() then watches the animator and begins
 * the fade shortly before the "show" state finishes. The animation's "end" event, or a timer when
 * there is no animator, leads to end(), which puts the station to sleep and destroys the object.
 */
#include "src/aquarium/showfishtex.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "src/aquarium/showfishlist.h"

namespace reef {

void showfishtex::Reflect(engine::TypeBuilder<showfishtex>& type) {
    type.Field("anm", &showfishtex::anm)
        .Field("showfish", &showfishtex::showfish_)
        .Field("img", &showfishtex::img)
        .Field("content", &showfishtex::content);
}

void showfishtex::start(showfish* station) {
    showfish_ = station;
    // Awake first: an animator wakes with its object and only then hears its trigger.
    gameObject()->SetActive(true);
    if (engine::Animator* animator = anm.get()) {
        animator->SetTrigger("again");
    }
    if (engine::RawImage* picture = img.get(); picture != nullptr && station != nullptr) {
        engine::Renderer* renderer = world().FindService<engine::Renderer>();
        picture->renderTexture = renderer != nullptr ? renderer->RenderTextureId(station->texture) : 0;
    }
    // Scale goes to zero before the tween is made, so the growth starts from nothing; OutBack
    // overshoots full size a little, then settles.
    if (engine::Transform* grows = content.get()) {
        grows->SetLocalScale(glm::vec3(0.0f));
        world()
            .Service<engine::Tweens>()
            .Scale(grows, glm::vec3(1.0f), kGrowSeconds)
            .SetEase(engine::Ease::OutBack);
    }
    // With no animator Update() returns at once, so this timer is what calls end().
    if (!anm.alive()) {
        StartCoroutine(EndLater());
    }
}

engine::Routine showfishtex::EndLater() {
    co_await engine::WaitForSeconds(kFallbackSeconds);
    end();
}

void showfishtex::Update() {
    engine::Animator* animator = anm.get();
    if (animator == nullptr || fading_) {
        return;
    }
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // Seconds left are the unplayed share times the length: a 2 s state at 0.85 has 0.3 s left, so
    // the fade starts. A zero length would count as finished and fade at once, hence the length
    // test. fading_ keeps later frames from starting a second tween.
    if (state.IsName("show") && state.length > 0 &&
        (1.0f - state.normalizedTime) * state.length <= kFadeSeconds) {
        fading_ = true;
        if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
            world().Service<engine::Tweens>().To<float>([group] { return group->alpha; },
                                                        [group](const float& a) { group->alpha = a; }, 0.0f,
                                                        kFadeSeconds, group);
        }
    }
}

void showfishtex::end() {
    // A second call must not reach the station, which may by then have been woken for another
    // species.
    if (ended_) {
        return;
    }
    ended_ = true;
    if (showfish* station = showfish_.get()) {
        station->end();
    }
    world().Destroy(gameObject());
}

void showfishtex::OnAnimationEvent(std::string_view function, float /*value*/) {
    if (function == "end") {
        end();
    }
}

}  // namespace reef
