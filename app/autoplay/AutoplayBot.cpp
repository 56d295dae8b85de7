#include "app/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autoplay/AimMath.h"
#include "engine/core/Gamepad.h"

namespace reef::autoplay {

namespace {

// Degrees of turning worth one frame of the target's angle in the choice of target.
constexpr float kAngleDiscount = 25.0f;
// The weight of a target that a body hit would send charging, against the others.
constexpr float kProvokeDiscount = 0.4f;
// A pressed finger rests this far (pixels) from the band's edge at the start of a drag.
constexpr float kGripShare = 0.8f;

const CreatureView* Find(const std::vector<CreatureView>& creatures, uint64_t key) {
    for (const CreatureView& c : creatures) {
        if (c.key == key) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(engine::HeadlessDriver& driver, BotTuning tuning)
    : driver_(driver), tuning_(tuning) {}

void AutoplayBot::Press(glm::vec2 at) {
    pointer_ = at;
    held_ = true;
    phase_ = Phase::Holding;
    raisedAt_ = -1;
    ++stats_.presses;
    if (tuning_.padHands) {
        Trigger(1.0f);
    } else {
        driver_.Press(at);
    }
}

void AutoplayBot::MoveTo(glm::vec2 at) {
    pointer_ = at;
    driver_.Move(at);
}

void AutoplayBot::Release() {
    held_ = false;
    phase_ = Phase::Free;
    raisedAt_ = -1;
    if (tuning_.padHands) {
        Lean({0.0f, 0.0f}, 1.0);
        Trigger(0.0f);
    } else {
        driver_.Release(pointer_);
    }
}

void AutoplayBot::Trigger(float value) {
    engine::ScriptedInput in;
    in.action = engine::PointerAction::PadAxis;
    in.button = static_cast<int>(engine::GamepadAxis::RightTrigger);
    in.notches = value;
    driver_.Schedule(in);
}

void AutoplayBot::Lean(glm::vec2 pixels, double dt) {
    // The lean past the dead zone that turns the view as far as the drag would.
    glm::vec2 wanted = pixels / (tuning_.padPixelsPerSecond * static_cast<float>(std::max(dt, 1e-6)));
    const float length = glm::length(wanted);
    glm::vec2 raw(0.0f);
    if (length > 1e-4f) {
        const float lean = std::min(1.0f, length);
        raw = wanted / length * (tuning_.padDeadZone + lean * (1.0f - tuning_.padDeadZone));
    }
    const engine::GamepadAxis axes[2] = {engine::GamepadAxis::RightX, engine::GamepadAxis::RightY};
    for (int i = 0; i < 2; ++i) {
        engine::ScriptedInput in;
        in.action = engine::PointerAction::PadAxis;
        in.button = static_cast<int>(axes[i]);
        in.notches = raw[i];
        driver_.Schedule(in);
    }
}

void AutoplayBot::PadButton(const char* name) {
    engine::ScriptedInput in;
    in.action = engine::PointerAction::PadPress;
    in.button = static_cast<int>(*engine::GamepadButtonNamed(name));
    driver_.Schedule(in);
    // Let go in the same frame: the press is still seen this frame.
    in.action = engine::PointerAction::PadRelease;
    driver_.Schedule(in);
}

void AutoplayBot::StartAbort() {
    if (tuning_.padHands) {
        // B calls the held shot off; the trigger lets go on the next frame and fires nothing.
        PadButton("b");
    } else {
        // Into the no-fire strip first; the lift follows on the next frame, so
        // the weapon has seen the finger there while it was still down.
        MoveTo({pointer_.x, tuning_.noFireY});
    }
    phase_ = Phase::LeavingStrip;
    ++stats_.aborts;
}

void AutoplayBot::LiftSafely(const IBattleView& view) {
    (void)view;
    if (held_ && phase_ != Phase::LeavingStrip) {
        StartAbort();
    } else if (held_) {
        Release();
    }
}

bool AutoplayBot::InBand(glm::vec2 p, glm::vec2 screen) const {
    const float half = tuning_.bandHalfWidth * screen.x;
    return p.x >= screen.x * 0.5f - half && p.x <= screen.x * 0.5f + half && p.y >= tuning_.minY &&
           p.y <= screen.y - 60.0f;
}

bool AutoplayBot::Avoided(uint64_t creature, int part) const {
    return avoided_.count({creature, part}) > 0;
}

float AutoplayBot::BestDamage(const CreatureView& c) const {
    // The head is not always in reach: count it as one and a half body hits.
    float best = 0.0f;
    for (size_t i = 0; i < c.parts.size(); ++i) {
        const PartView& part = c.parts[i];
        if (part.damage <= 0 || Avoided(c.key, static_cast<int>(i))) {
            continue;
        }
        best = std::max(best, part.head ? 0.75f * part.damage : part.damage);
    }
    return best;
}

void AutoplayBot::Drop(uint64_t creature, double now) {
    blacklist_[creature] = now + tuning_.blacklistSeconds;
    if (target_ == creature) {
        target_ = 0;
    }
    ++stats_.dropped;
}

std::optional<CreatureView> AutoplayBot::PickTarget(const std::vector<CreatureView>& creatures,
                                                    const AimView& aim, double now) {
    for (auto it = blacklist_.begin(); it != blacklist_.end();) {
        it = it->second <= now ? blacklist_.erase(it) : std::next(it);
    }
    auto usable = [&](const CreatureView& c) { return blacklist_.count(c.key) == 0 && BestDamage(c) > 0; };
    // A charging creature ends the battle when it arrives: the nearest one first.
    const CreatureView* charger = nullptr;
    float chargerDistance = std::numeric_limits<float>::max();
    for (const CreatureView& c : creatures) {
        const float d = glm::distance(c.aimPoint, aim.ray.origin);
        if (c.charging && usable(c) && d < chargerDistance) {
            charger = &c;
            chargerDistance = d;
        }
    }
    const CreatureView* current = Find(creatures, target_);
    if (current != nullptr && !usable(*current)) {
        current = nullptr;
    }
    const CreatureView* chosen = charger != nullptr ? charger : current;
    if (chosen == nullptr) {
        // Otherwise the most score per bullet, discounted by how far the view has to turn.
        float bestScore = -1.0f;
        for (const CreatureView& c : creatures) {
            if (!usable(c)) {
                continue;
            }
            const float perShot = static_cast<float>(aim.damagePerShot) * BestDamage(c);
            const float shots = std::max(1.0f, std::ceil(static_cast<float>(c.hp) / perShot));
            const glm::vec2 e = AimError(aim.ray, c.aimPoint);
            // The pitch range is narrow, so pitch costs more than yaw.
            const float angle = std::abs(e.x) + 2.0f * std::abs(e.y);
            float score = static_cast<float>(c.value) / shots / (1.0f + angle / kAngleDiscount);
            // One a body hit would send charging comes after the others, while there are others.
            if (WouldProvoke(c, aim)) {
                score *= kProvokeDiscount;
            }
            if (score > bestScore) {
                bestScore = score;
                chosen = &c;
            }
        }
    }
    if (chosen == nullptr) {
        target_ = 0;
        return std::nullopt;
    }
    if (chosen->key != target_) {
        target_ = chosen->key;
        targetSince_ = now;
    }
    return *chosen;
}

int AutoplayBot::ChoosePart(const IBattleView& view, const CreatureView& target, const AimView& aim) const {
    auto inSight = [&](size_t i) {
        const glm::vec3 to = target.parts[i].point - aim.ray.origin;
        if (glm::length(to) < 1e-4f) {
            return false;
        }
        RayProbe p = view.Probe({aim.ray.origin, glm::normalize(to)});
        return p.creature == target.key && p.part == static_cast<int>(i);
    };
    int best = -1;
    int fallback = -1;
    auto better = [&](size_t i, int than) {
        if (than < 0) {
            return true;
        }
        const PartView& a = target.parts[i];
        const PartView& b = target.parts[static_cast<size_t>(than)];
        return a.damage > b.damage || (a.damage == b.damage && a.radius > b.radius);
    };
    for (size_t i = 0; i < target.parts.size(); ++i) {
        const PartView& part = target.parts[i];
        if (part.damage <= 0 || Avoided(target.key, static_cast<int>(i))) {
            continue;
        }
        if (better(i, fallback)) {
            fallback = static_cast<int>(i);
        }
        if (inSight(i) && better(i, best)) {
            best = static_cast<int>(i);
        }
    }
    return best >= 0 ? best : fallback;
}

AutoplayBot::AimCheck AutoplayBot::CheckAim(const IBattleView& view, const engine::Ray& ray,
                                            const CreatureView& target) const {
    AimCheck check;
    check.centre = view.Probe(ray);
    auto hurts = [&](const RayProbe& p) {
        return p.creature == target.key && p.damage > 0 && !Avoided(p.creature, p.part);
    };
    if (!hurts(check.centre)) {
        return check;
    }
    const glm::vec3 dir = glm::normalize(ray.direction);
    const glm::vec3 side =
        std::abs(dir.y) < 0.99f ? glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0))) : glm::vec3(1, 0, 0);
    const glm::vec3 up = glm::cross(side, dir);
    const float distance = std::max(1.0f, glm::distance(ray.origin, target.aimPoint));
    const float slip = tuning_.aimMargin / distance;
    check.steady = true;
    for (const glm::vec3& offset : {side, -side, up, -up}) {
        if (!hurts(view.Probe({ray.origin, glm::normalize(dir + offset * slip)}))) {
            check.steady = false;
            break;
        }
    }
    return check;
}

bool AutoplayBot::WouldProvoke(const CreatureView& target, const AimView& aim) const {
    if (target.charging || target.chargeBelow <= 0) {
        return false;
    }
    const int left = target.hp - aim.damagePerShot;
    return left > 0 && left * 100 <= target.chargeBelow * target.maxHp;
}

void AutoplayBot::JudgeShot(const std::vector<CreatureView>& creatures, double now) {
    if (!pending_ || --pending_->frames > 0) {
        return;
    }
    const PendingShot shot = *pending_;
    pending_.reset();
    const CreatureView* c = Find(creatures, shot.creature);
    if (c == nullptr || c->hp < shot.hpBefore) {
        if (shot.creature == target_) {
            targetSince_ = now;  // hurt: the give-up clock starts again
        }
        return;
    }
    ++stats_.hurtless;
    if (shot.part >= 0 && ++hurtlessHits_[{shot.creature, shot.part}] >= tuning_.zeroDamageHits) {
        avoided_.insert({shot.creature, shot.part});
    }
}

bool AutoplayBot::LoadSpecial(const IBattleView& view, const CreatureView& target, const AimView& aim,
                              const std::vector<CreatureView>& creatures) {
    // The special bullets are clicked by name: a pad's hands leave them alone.
    if (tuning_.padHands || !tuning_.useSpecials || !aim.singleShot || aim.loaded != SpecialKind::None ||
        aim.busy) {
        return false;
    }
    SpecialKind want = SpecialKind::None;
    int near = 0;
    for (const CreatureView& c : creatures) {
        if (c.key != target.key && glm::distance(c.aimPoint, target.aimPoint) <= tuning_.blastRadius) {
            ++near;
        }
    }
    const float perShot = static_cast<float>(aim.damagePerShot) * BestDamage(target);
    const int shots = perShot > 0 ? static_cast<int>(std::ceil(static_cast<float>(target.hp) / perShot)) : 0;
    // A creature that is charging, or that a body shot would send charging, is worth one sooner.
    const bool dangerous = target.charging || WouldProvoke(target, aim);
    if ((shots >= tuning_.captureShots || (dangerous && shots >= 2)) &&
        view.SpecialStock(SpecialKind::Capture) > 0) {
        want = SpecialKind::Capture;
    } else if (near >= tuning_.blastNeighbours && view.SpecialStock(SpecialKind::Blast) > 0) {
        want = SpecialKind::Blast;
    }
    if (want == SpecialKind::None) {
        return false;
    }
    const std::string button = view.SpecialButton(want);
    if (button.empty()) {
        return false;
    }
    driver_.Click(button);
    ++(want == SpecialKind::Capture ? stats_.captures : stats_.blasts);
    // The gun reloads with the new kind before it can be raised.
    waitFrames_ = 2;
    return true;
}

void AutoplayBot::Think(const IBattleView& view, double dt, double now) {
    if (phase_ == Phase::LeavingStrip) {
        Release();
        waitFrames_ = 2;
        return;
    }
    if (view.InBulletTime()) {
        return;  // a sniper bullet is flying; nothing to do until it lands
    }
    const std::vector<CreatureView> creatures = view.Creatures();
    JudgeShot(creatures, now);
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    const glm::vec2 screen = view.ScreenSize();
    std::optional<AimView> aim = view.Aim();
    if (!view.CanPlay() || !aim) {
        if (held_) {
            StartAbort();
        }
        return;
    }
    std::optional<CreatureView> target = PickTarget(creatures, *aim, now);
    if (!target) {
        if (held_) {
            StartAbort();
        }
        return;
    }
    if (now - targetSince_ > tuning_.giveUpSeconds) {
        // Out of reach (beyond the turning limits, behind a rock) or not hurt by the shots: try another one.
        Drop(target_, now);
        if (held_) {
            StartAbort();
        }
        return;
    }
    const int partIndex = ChoosePart(view, *target, *aim);
    if (partIndex < 0) {
        Drop(target->key, now);
        return;
    }
    const PartView& part = target->parts[static_cast<size_t>(partIndex)];
    const TurnModel turn = view.Turn();
    const glm::vec2 error = AimError(aim->ray, part.point);

    if (!held_) {
        if (LoadSpecial(view, *target, *aim, creatures)) {
            return;
        }
        if (aim->busy) {
            return;
        }
        // Grip where the coming drag has room: opposite the way the view must turn.
        const float half = tuning_.bandHalfWidth * screen.x;
        const float perDegree = 1.0f / std::max(1e-3f, turn.degreesPerPixel);
        float x = screen.x * 0.5f - std::clamp(error.x * perDegree, -half * kGripShare, half * kGripShare);
        float midY = (tuning_.minY + screen.y - 60.0f) * 0.5f;
        float spanY = (screen.y - 60.0f - tuning_.minY) * 0.5f;
        float y = midY - std::clamp(error.y * perDegree, -spanY * kGripShare, spanY * kGripShare);
        Press({x, y});
        return;
    }

    if (aim->aimFinished && raisedAt_ < 0) {
        raisedAt_ = now;
    }
    // The last shot is judged before the next one is fired.
    if (aim->aimFinished && !pending_) {
        const AimCheck check = CheckAim(view, aim->ray, *target);
        const bool headNow = check.steady && check.centre.damage > 1.0f;
        // A body shot once waiting for the head has taken too long: longer for a creature a
        // body hit would send charging (a head hit never does); at once for one already charging.
        const double patience = target->charging              ? 0.0
                                : WouldProvoke(*target, *aim) ? tuning_.chargerHeadPatience
                                                              : tuning_.headPatience;
        const bool fire = headNow || (check.steady && (!part.head || now - raisedAt_ > patience));
        if (fire) {
            pending_ = PendingShot{target->key, check.centre.part, target->hp, tuning_.judgeFrames};
            Release();  // fires: the finger is above the no-fire strip
            ++stats_.shots;
            if (headNow) {
                ++stats_.headShots;
            }
            waitFrames_ = tuning_.framesAfterShot;
            return;
        }
    }

    glm::vec2 drag = PlanDrag(error, turn, dt, tuning_.gain, tuning_.maxPixelsPerFrame);
    if (tuning_.padHands) {
        // A stick has no edge to run into: it leans as long as the view must turn.
        Lean(drag, dt);
        return;
    }
    glm::vec2 next = pointer_ + drag;
    if (!InBand(next, screen)) {
        if (!aim->aimFinished && (aim->busy || aim->aimProgress < tuning_.safeEarlyRelease)) {
            // Not raised yet: a lift only lowers the gun. Grip again on the next frame.
            Release();
            ++stats_.earlyReleases;
            waitFrames_ = 1;
        } else if (aim->aimFinished) {
            StartAbort();
        }
        // Otherwise hold still until the raise finishes, then decide.
        return;
    }
    MoveTo(next);
}

}  // namespace reef::autoplay
