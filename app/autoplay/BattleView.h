#pragma once
// What the autoplay bot may read of a running battle to decide where to drag
// and when to lift the finger. The bot never changes the game through it: it
// acts only through scripted pointer input and widget clicks. One
// implementation reads the real game's objects; tests give a small synthetic one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"

namespace reef::autoplay {

// How dragging turns the view: the aim camera's tuning and its current
// finger speeds (pixels per second, smoothed by recoverTime per second).
struct TurnModel {
    float degreesPerPixel = 0.1f;  // the aim camera's DegreesPerPixel: degrees per pixel of finger movement
    float recoverTime = 10.0f;     // smoothing rate of the finger speeds, per second
    glm::vec2 speed{0.0f};         // current x (yaw) and y (pitch) finger speeds
};

// The special bullet kinds a battle may offer, in the order of the battle screen's buttons.
enum class SpecialKind { None, Capture, Blast };

struct AimView {
    // The ray the weapon casts on the next frame, as things stand now.
    engine::Ray ray;
    // Normalised time of the raise ("Aim" state); negative while not raising.
    float aimProgress = -1.0f;
    // The raise has finished: a release now fires (when bullets are left).
    bool aimFinished = false;
    // A reload or shot animation runs: the weapon cannot aim yet.
    bool busy = false;
    // Damage one release deals to a body part when every pellet or burst shot lands.
    int damagePerShot = 1;
    // One bullet per release (pistols, sniper rifles): only these carry a special kind.
    bool singleShot = true;
    // The special kind loaded for the next shot.
    SpecialKind loaded = SpecialKind::None;
};

// One collider of a creature a shot can strike.
struct PartView {
    glm::vec3 point{0.0f};  // its centre
    float radius = 0.1f;    // about how large it is, units
    // Damage of a hit there per point of the shot's power: 2 on the head, 1 on
    // the body, 0 on a shell that takes none.
    float damage = 1.0f;
    bool head = false;
};

struct CreatureView {
    // Stable for the creature's life (its object id); used to stick to a target.
    uint64_t key = 0;
    // The centre of its body, where it is when no part can be aimed at.
    glm::vec3 aimPoint{0.0f};
    std::vector<PartView> parts;
    int hp = 1;
    int maxHp = 1;
    // What a kill adds to the score.
    int value = 1;
    // Swimming at the player: it ends the battle when it arrives.
    bool charging = false;
    // A body hit that leaves it at or under this share of its hit points (percent)
    // sends it at the player; 0 for a creature that never charges.
    int chargeBelow = 0;
};

// What the first collider along a ray belongs to.
struct RayProbe {
    uint64_t creature = 0;  // 0: scenery or nothing
    int part = -1;          // index into that creature's parts
    float damage = 0.0f;
};

class IBattleView {
public:
    virtual ~IBattleView() = default;
    // A battle runs, the weapon is revealed and turning is allowed.
    virtual bool CanPlay() const = 0;
    // Time runs slowed (a sniper bullet in flight): the bot waits.
    virtual bool InBulletTime() const = 0;
    // Empty while no weapon is in the player's hands.
    virtual std::optional<AimView> Aim() const = 0;
    virtual TurnModel Turn() const = 0;
    // Living creatures that can be shot.
    virtual std::vector<CreatureView> Creatures() const = 0;
    // The creature part the ray strikes first, as a bullet would judge it.
    virtual RayProbe Probe(const engine::Ray& ray) const = 0;
    // Pixels of the screen the pointer moves on (y from the bottom).
    virtual glm::vec2 ScreenSize() const = 0;
    // Special bullets of a kind left for this battle, and the path of the
    // button that loads one (empty when the screen does not offer it now).
    virtual int SpecialStock(SpecialKind /*kind*/) const { return 0; }
    virtual std::string SpecialButton(SpecialKind /*kind*/) const { return {}; }
};

}  // namespace reef::autoplay
