/*
 * Maps an ammunition id to the behaviour a bullet gets and the stock slot it spends. The rows hold
 * function pointers made from one template, so the caller can attach a behaviour without knowing
 * its class.
 */
#include "src/shooting/BulletKind.h"

#include "engine/core/GameObject.h"
#include "src/shooting/Bullet_bait.h"
#include "src/shooting/Bullet_blast.h"
#include "src/shooting/Bullet_capture.h"
#include "src/shooting/Bullet_ordinary.h"

namespace reef {

namespace {

template <typename Kind>
Bullet_class& Attach(engine::GameObject& bullet) {
    return *bullet.AddComponent<Kind>();
}

// In the battle screen's order of buttons.
constexpr BulletKind kSpecials[] = {
    {BulletKind::kCapture, 0, &Attach<Bullet_capture>},
    {BulletKind::kBait, 1, &Attach<Bullet_bait>},
    {BulletKind::kBlast, 2, &Attach<Bullet_blast>},
};

}  // namespace

// Id 14 finds the bait row with stock slot 1; an id without a row gives null.
const BulletKind* BulletKind::Special(int id) {
    for (const BulletKind& kind : kSpecials) {
        if (kind.id == id) {
            return &kind;
        }
    }
    return nullptr;
}

std::span<const BulletKind> BulletKind::Specials() {
    return kSpecials;
}

Bullet_class& BulletKind::AttachOrdinary(engine::GameObject& bullet) {
    return Attach<Bullet_ordinary>(bullet);
}

}  // namespace reef
