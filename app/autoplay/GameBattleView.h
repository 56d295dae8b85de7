#pragma once
// The bot's window on the real game: the game manager's state, the weapon's
// aim ray and raise, the aim camera's turning and the wave manager's
// creatures with the parts a shot can strike. It reads only; nothing here
// changes the game.

#include <memory>
#include <unordered_map>

#include "app/autoplay/BattleView.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace reef::autoplay {

class GameBattleView final : public IBattleView {
public:
    explicit GameBattleView(engine::World& world) : world_(world) {}

    bool CanPlay() const override;
    bool InBulletTime() const override;
    std::optional<AimView> Aim() const override;
    TurnModel Turn() const override;
    std::vector<CreatureView> Creatures() const override;
    RayProbe Probe(const engine::Ray& ray) const override;
    glm::vec2 ScreenSize() const override;
    int SpecialStock(SpecialKind kind) const override;
    std::string SpecialButton(SpecialKind kind) const override;

    // What the weapon's aim ray hits first counts as a creature for a bullet:
    // a "Bird" or "Enemy" collider, or a "head" that is not scenery.
    static bool IsCreatureCollider(const engine::GameObject& object);
    // Damage of a hit on `part` of `creature` per point of power, by the hit
    // judgement's rules: double on the head, none on a shell.
    static float PartDamage(const engine::GameObject& creature, const engine::GameObject& part);

private:
    uint64_t KeyOf(const engine::Object& object) const;
    // The creature's parts a shot from outside can strike, with their colliders.
    static std::vector<PartView> Parts(engine::GameObject& creature,
                                       std::vector<engine::Collider*>* colliders);

    engine::World& world_;
    struct Known {
        std::weak_ptr<engine::LifeToken> life;
        uint64_t key = 0;
    };
    mutable std::unordered_map<const engine::LifeToken*, Known> keys_;
    mutable uint64_t nextKey_ = 1;
};

}  // namespace reef::autoplay
