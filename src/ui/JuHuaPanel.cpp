/*
 * Ties the spinner's life to its object being active. Switching the object on resets its angle,
 * draws it last and starts a countdown; the countdown or an early close switches it off. Show and
 * Close find it in the world, so callers hold no reference.
 */
#include "src/ui/JuHuaPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace reef {

namespace {
JuHuaPanel* Find(engine::World& world) {
    // Inactive objects must be found too, since the spinner is switched off between uses.
    auto all = world.FindObjectsOfType<JuHuaPanel>(true);
    return all.empty() ? nullptr : all.front();
}
}  // namespace

void JuHuaPanel::Reflect(engine::TypeBuilder<JuHuaPanel>& t) {
    t.Field("JuHua", &JuHuaPanel::JuHua).Field("vector", &JuHuaPanel::vector);
}

void JuHuaPanel::OnEnable() {
    if (engine::Transform* spinner = JuHua.get()) {
        spinner->SetLocalEulerAngles(glm::vec3(0.0f));
    }
    // Drawn over everything, the black fade included.
    transform()->SetAsLastSibling();
    timer_ = StartCoroutine(SwitchOffLater());
}

engine::Routine JuHuaPanel::SwitchOffLater() {
    // Real time, so a slowed or stopped game clock does not keep the spinner up.
    co_await engine::WaitForSecondsRealtime(kShownSeconds);
    gameObject()->SetActive(false);
}

void JuHuaPanel::Update() {
    if (engine::Transform* spinner = JuHua.get()) {
        spinner->SetLocalEulerAngles(spinner->localEulerAngles() + vector);
    }
}

void JuHuaPanel::CloseMySelf() {
    // A countdown left running could cut a later showing short.
    StopCoroutine(timer_);
    gameObject()->SetActive(false);
}

void JuHuaPanel::Show(engine::World& world) {
    if (JuHuaPanel* spinner = Find(world)) {
        if (spinner->gameObject()->activeSelf()) {
            // Shown again while up: the six seconds start over.
            spinner->StopCoroutine(spinner->timer_);
            spinner->timer_ = spinner->StartCoroutine(spinner->SwitchOffLater());
        } else {
            // Activation runs OnEnable, which starts the countdown, so none is started here.
            spinner->gameObject()->SetActive(true);
        }
    }
}

void JuHuaPanel::Close(engine::World& world) {
    if (JuHuaPanel* spinner = Find(world); spinner != nullptr && spinner->gameObject()->activeSelf()) {
        spinner->CloseMySelf();
    }
}

}  // namespace reef
