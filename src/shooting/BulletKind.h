#pragma once
// The special bullet kinds a shot may carry, one row each in BulletKind.cpp:
// the ammunition id the battle screen loads into the gun, the player's stock
// it spends (SaveData.BulletNum), and the behaviour it puts on the bullet for
// that one shot. A new kind is one row there (and a button to load it).

#include <cstddef>
#include <span>

namespace engine {
class GameObject;
}

namespace reef {

class Bullet_class;

struct BulletKind {
    // Ammunition ids of the special kinds.
    static constexpr int kCapture = 12;
    static constexpr int kBlast = 13;
    static constexpr int kBait = 14;

    int id = 0;
    // Index of its stock in SaveData.BulletNum.
    size_t stockSlot = 0;
    // Adds the kind's behaviour to `bullet`.
    Bullet_class& (*attach)(engine::GameObject& bullet) = nullptr;

    // The special kind loaded as ammunition `id`, or null (an ordinary bullet).
    static const BulletKind* Special(int id);
    static std::span<const BulletKind> Specials();
    // Adds the ordinary behaviour: what every non-special single shot carries.
    static Bullet_class& AttachOrdinary(engine::GameObject& bullet);
};

}  // namespace reef
