#pragma once
// What the autoplay bot may read of a running battle to decide where to drag
// and when to lift the finger. The bot never changes the game through it: it
// acts only through scripted pointer input. One implementation reads the real
// game's objects; tests give a small synthetic one.

#include <cstdint>
#include <optional>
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

struct AimView {
    // The ray the weapon casts on the next frame, as things stand now.
    engine::Ray ray;
    // Normalised time of the raise ("Aim" state); negative while not raising.
    float aimProgress = -1.0f;
    // The raise has finished: a release now fires (when bullets are left).
    bool aimFinished = false;
    // A reload or shot animation runs: the weapon cannot aim yet.
    bool busy = false;
};

struct CreatureView {
    // Stable for the creature's life (its object id); used to stick to a target.
    uint64_t key = 0;
    // The point to aim at: the centre of its body collider.
    glm::vec3 aimPoint{0.0f};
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
    // The ray's first hit is something a bullet counts as a creature hit.
    virtual bool HitsCreature(const engine::Ray& ray) const = 0;
    // Pixels of the screen the pointer moves on (y from the bottom).
    virtual glm::vec2 ScreenSize() const = 0;
};

}  // namespace reef::autoplay
