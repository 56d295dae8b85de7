/*
 * Sends the child stars of this object flying into the slots of a bar. Awake stores where the
 * stars rest; PlayStarTween puts each star that has a slot back there, counts it in _starCount and
 * starts one StarTweenToPos routine for it, staggered by child index. A routine pops its star in,
 * moves and shrinks it, hides it, then lowers the count and reports the landing. OnDestroy uses
 * the count that is left to report the stars that did not arrive.
 */
#include "src/ui/StarCollectionMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "src/core/GameObjectPool.h"

namespace reef {

void StarCollectionMove::Reflect(engine::TypeBuilder<StarCollectionMove>& t) {
    t.Field("_starLightEffect", &StarCollectionMove::_starLightEffect);
}

// The wrap happens once: index 12 gives slot 2, but index 20 gives 10, which needs a bar of more
// than ten slots. With four slots, index 5 has no slot while index 12 does.
int StarCollectionMove::SlotFor(int index, int slotCount) {
    const int slot = index < kSlotWrap ? index : index - kSlotWrap;
    return slot >= 0 && slot < slotCount ? slot : -1;
}

void StarCollectionMove::Awake() {
    _starCount = 0;
    _starInitPos.clear();
    // Entry i belongs to child i, so PlayStarTween depends on the children keeping their order.
    for (int i = 0; i < transform()->childCount(); ++i) {
        _starInitPos.push_back(transform()->GetChild(i)->position());
    }
}

void StarCollectionMove::OnDestroy() {
    // The calls run on a local copy, so a call that replaces _callBack does not destroy the
    // function being run.
    const FinishedCallBack callBack = _callBack;
    if (callBack) {
        for (int i = 0; i < _starCount; ++i) {
            callBack(true);
        }
    }
    _starCount = 0;
}

void StarCollectionMove::PlayStarTween(int starCount, engine::Transform* _expImgParent,
                                       FinishedCallBack callBack) {
    _callBack = callBack;
    _starCount = 0;
    const int slots = _expImgParent != nullptr ? _expImgParent->childCount() : 0;
    const int stars = transform()->childCount();
    int skipped = 0;
    for (int i = 0; i < stars; ++i) {
        engine::Transform* star = transform()->GetChild(i);
        // Stars past starCount and stars without a slot both get -1 and are hidden; the second
        // kind alone counts as skipped. A null bar has 0 slots, so it is not dereferenced below.
        const int slot = i < starCount ? SlotFor(i, slots) : -1;
        if (slot < 0) {
            skipped += i < starCount ? 1 : 0;
            star->gameObject()->SetActive(false);
            continue;
        }
        star->gameObject()->SetActive(true);
        if (static_cast<size_t>(i) < _starInitPos.size()) {
            star->SetPosition(_starInitPos[static_cast<size_t>(i)]);
        }
        // Counted as flying before its routine runs: a star that lands at once still counts down from here.
        ++_starCount;
        // The target is read once here, so a bar that moves later is not followed. Star 3 waits
        // 0.9 s, pops for 0.2 s and flies for 0.5 s, landing at about 1.6 s.
        StartCoroutine(StarTweenToPos(engine::Ref<engine::Transform>(star),
                                      _expImgParent->GetChild(slot)->position(), kFlightSeconds,
                                      static_cast<float>(i) * kStarGapSeconds, callBack));
    }
    if (skipped > 0) {
        engine::log::Warning("StarCollectionMove {}: {} stars have no target slot ({} slots); none fly",
                             path(), skipped, slots);
    }
}

engine::Routine StarCollectionMove::StarTweenToPos(engine::Ref<engine::Transform> star, glm::vec3 pos,
                                                   float duration, float delay, FinishedCallBack callback) {
    auto& tweens = world().Service<engine::Tweens>();
    // The star is looked up again after each wait, since it may be destroyed meanwhile. Zero scale
    // keeps it unseen until its turn.
    if (engine::Transform* tr = star.get()) {
        tr->SetLocalScale(glm::vec3(0.0f));
    }
    co_await engine::WaitForSeconds(delay);
    if (engine::Transform* tr = star.get()) {
        tweens.Scale(tr, 1.0f, kPopSeconds);
    }
    co_await engine::WaitForSeconds(kPopSeconds);
    if (engine::Transform* tr = star.get()) {
        // Ends the pop before the shrink starts, so two scale tweens do not compete.
        tweens.Kill(tr);
        tr->SetLocalScale(glm::vec3(1.0f));
        tweens.Scale(tr, kArrivalScale, duration).SetEase(engine::Ease::InSine);
        tweens.Move(tr, pos, duration).SetEase(engine::Ease::InSine);
    }
    co_await engine::WaitForSeconds(duration);
    if (engine::Transform* tr = star.get()) {
        // Steps of the frame fall a little short of the flight time: land exactly.
        tweens.Kill(tr);
        tr->SetPosition(pos);
    }
    // If the star is gone, the flash still plays at the target.
    glm::vec3 landed = pos;
    if (engine::Transform* tr = star.get()) {
        landed = tr->position();
        tr->gameObject()->SetActive(false);
    }
    if (engine::GameObject* effect = _starLightEffect.get()) {
        GameObjectPool* pool = GameObjectPool::Instance();
        if (engine::GameObject* flash = pool->CreateObject(effect, landed, glm::quat(1, 0, 0, 0))) {
            pool->CloseGameObjectDelay(flash, kFlashSeconds);
        }
    }
    // Lowered before the callback, so if that call destroys this component, OnDestroy does not
    // report this star again.
    --_starCount;
    if (callback) {
        callback(false);
    }
}

}  // namespace reef
