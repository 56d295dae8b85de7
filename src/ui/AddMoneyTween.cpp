/*
 * Runs a coin burst as a chain of two coroutines started by activation. CreateItem spawns the
 * coins one after another and records them in list_Item, then waitToFly sends them to the counter
 * in the same order, and each landing calls TextTween. When the flights are over the object
 * switches itself off. ReleaseCoins empties the list both at that normal end and when the object
 * is disabled early, so itemCount must be set before each activation.
 */
#include "src/ui/AddMoneyTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "src/core/GameObjectPool.h"
#include "src/ui/UIController.h"

namespace reef {

void AddMoneyTween::Reflect(engine::TypeBuilder<AddMoneyTween>& t) {
    t.Field("item_Money", &AddMoneyTween::item_Money)
        .Field("image_Money", &AddMoneyTween::image_Money)
        .Field("text_Money", &AddMoneyTween::text_Money)
        .Field("itemCount", &AddMoneyTween::itemCount);
}

void AddMoneyTween::OnEnable() {
    StartCoroutine(CreateItem(item_Money));
}

void AddMoneyTween::OnDisable() {
    // The pool may hand this object out again before a burst ended (the
    // creator switches it off to set the count): no coin of an old burst stays.
    ReleaseCoins();
}

void AddMoneyTween::ReleaseCoins() {
    for (auto& coin : list_Item) {
        if (engine::GameObject* go = coin.get()) {
            go->SetActive(false);
        }
    }
    list_Item.clear();
}

// The template's own text comes first, then the menu's. Null means there is no counter to pulse,
// which TextTween accepts.
engine::Transform* AddMoneyTween::MoneyText() const {
    if (engine::Text* text = text_Money.get()) {
        return text->transform();
    }
    if (UIController* menu = world().FindObjectOfType<UIController>()) {
        if (engine::Text* text = menu->text_Money.get()) {
            return text->transform();
        }
    }
    return nullptr;
}

engine::Transform* AddMoneyTween::MoneyIcon() const {
    if (engine::Transform* icon = image_Money.get()) {
        return icon;
    }
    return MoneyText();
}

engine::Routine AddMoneyTween::CreateItem(engine::Ref<engine::GameObject> item) {
    if (!item.alive() && itemCount > 0) {
        engine::log::Warning("AddMoneyTween {}: no coin template item_Money; it only waits, then ends",
                             path());
    }
    auto& tweens = world().Service<engine::Tweens>();
    engine::Random& random = world().random();
    // The template is checked again after each gap, since it may be destroyed while the coroutine
    // waits. Coins already spawned still fly.
    for (int i = 0; i < itemCount && item.alive(); ++i) {
        engine::GameObject* coin = GameObjectPool::Instance()->CreateObject(item.get(), transform());
        if (coin != nullptr) {
            engine::Transform* tr = coin->transform();
            // A pooled coin keeps the place, rotation and scale of its last use, so they are reset
            // before it is shown.
            tr->SetLocalPosition(glm::vec3(0.0f));
            tr->SetLocalRotation(glm::quat(1, 0, 0, 0));
            tr->SetLocalScale(glm::vec3(1.0f));
            coin->SetActive(true);
            list_Item.emplace_back(coin);
            const glm::vec3 to(static_cast<float>(random.Range(kSpreadMin, kSpreadMax + 1)),
                               static_cast<float>(random.Range(kSpreadMin, kSpreadMax + 1)), 0.0f);
            tweens.LocalMove(tr, to, kSpreadSeconds);
        }
        co_await engine::WaitForSeconds(kSpawnGapSeconds);
    }
    co_await engine::WaitForSeconds(kBeforeFlightSeconds);
    co_await waitToFly();
}

engine::Routine AddMoneyTween::waitToFly() {
    auto& tweens = world().Service<engine::Tweens>();
    // Copied: a coin gone meanwhile is skipped, the rest still fly.
    const std::vector<engine::Ref<engine::GameObject>> coins = list_Item;
    for (const auto& coin : coins) {
        engine::GameObject* go = coin.get();
        engine::Transform* icon = MoneyIcon();
        if (go != nullptr && go->activeSelf()) {
            engine::Transform* tr = go->transform();
            // A lone coin sets off 0.04 + 0.1 = 0.14 s after its spawn, while its 0.2 s spread is
            // still running. Without the kill both tweens would move it.
            tweens.Kill(tr);
            const glm::vec3 target = icon != nullptr ? icon->position() : tr->position();
            // The burst may be destroyed while a coin is in the air, so the callback holds a Ref
            // and checks it on landing.
            engine::Ref<AddMoneyTween> self(this);
            tweens.Move(tr, target, kFlightSeconds).SetEase(engine::Ease::InQuart).OnComplete([self] {
                if (AddMoneyTween* burst = self.get()) {
                    burst->TextTween(burst->MoneyText());
                }
            });
        }
        co_await engine::WaitForSeconds(kFlightGapSeconds);
    }
    // The last coin has had 0.06 + 1.0 s by the end of this wait, enough for its 0.5 s flight and
    // the 0.2 s pulse.
    co_await engine::WaitForSeconds(kLingerSeconds);
    ReleaseCoins();
    // This leads to OnDisable, whose ReleaseCoins then finds the list already empty.
    gameObject()->SetActive(false);
}

void AddMoneyTween::TextTween(engine::Transform* tr) {
    if (tr == nullptr) {
        return;
    }
    auto& tweens = world().Service<engine::Tweens>();
    // A new pulse takes over from one still running, so the text always settles at rest.
    tweens.Kill(tr);
    engine::Ref<engine::Transform> text(tr);
    engine::World* w = &world();
    tweens.Scale(tr, kPulseScale, kPulseSeconds).OnComplete([text, w] {
        if (engine::Transform* t = text.get()) {
            w->Service<engine::Tweens>().Scale(t, kRestScale, kPulseSeconds);
        }
    });
}

}  // namespace reef
