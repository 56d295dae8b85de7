#include "app/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autoplay/AimMath.h"

namespace reef::autoplay {

AutoplayBot::AutoplayBot(engine::HeadlessDriver& driver, BotTuning tuning)
    : driver_(driver), tuning_(tuning) {}

void AutoplayBot::Press(glm::vec2 at) {
    pointer_ = at;
    held_ = true;
    phase_ = Phase::Holding;
    ++stats_.presses;
    driver_.Press(at);
}

void AutoplayBot::MoveTo(glm::vec2 at) {
    pointer_ = at;
    driver_.Move(at);
}

void AutoplayBot::Release() {
    held_ = false;
    phase_ = Phase::Free;
    driver_.Release(pointer_);
}

void AutoplayBot::StartAbort() {
    // Into the no-fire strip first; the lift follows on the next frame, so
    // the weapon has seen the finger there while it was still down.
    MoveTo({pointer_.x, tuning_.noFireY});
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

std::optional<CreatureView> AutoplayBot::PickTarget(const IBattleView& view, const AimView& aim, double now) {
    std::vector<CreatureView> creatures = view.Creatures();
    std::optional<CreatureView> best;
    float bestScore = std::numeric_limits<float>::max();
    for (const CreatureView& c : creatures) {
        auto skip = blacklist_.find(c.key);
        if (skip != blacklist_.end() && skip->second > now) {
            continue;
        }
        if (c.key == target_) {
            return c;  // stay with the creature being chased
        }
        glm::vec2 e = AimError(aim.ray, c.aimPoint);
        // The pitch range is narrow, so pitch costs more than yaw.
        float score = std::abs(e.x) + 2.0f * std::abs(e.y);
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    if (best) {
        target_ = best->key;
        targetSince_ = now;
    }
    return best;
}

void AutoplayBot::Think(const IBattleView& view, double dt, double now) {
    if (phase_ == Phase::LeavingStrip) {
        Release();
        waitFrames_ = 2;
        return;
    }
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
    if (view.InBulletTime()) {
        return;  // a sniper bullet is flying; nothing to do until it lands
    }
    std::optional<CreatureView> target = PickTarget(view, *aim, now);
    if (!target) {
        if (held_) {
            StartAbort();
        }
        return;
    }
    if (now - targetSince_ > tuning_.giveUpSeconds) {
        // Out of reach (beyond the turning limits, behind a rock): try another one.
        blacklist_[target_] = now + tuning_.blacklistSeconds;
        target_ = 0;
        if (held_) {
            StartAbort();
        }
        return;
    }
    const TurnModel turn = view.Turn();
    const glm::vec2 error = AimError(aim->ray, target->aimPoint);
    const bool onTarget = view.HitsCreature(aim->ray);

    if (!held_) {
        // Grip where the coming drag has room: opposite the way the view must turn.
        const float half = tuning_.bandHalfWidth * screen.x;
        const float perDegree = 1.0f / std::max(1e-3f, turn.degreesPerPixel);
        float x = screen.x * 0.5f - std::clamp(error.x * perDegree, -half * 0.8f, half * 0.8f);
        float midY = (tuning_.minY + screen.y - 60.0f) * 0.5f;
        float spanY = (screen.y - 60.0f - tuning_.minY) * 0.5f;
        float y = midY - std::clamp(error.y * perDegree, -spanY * 0.8f, spanY * 0.8f);
        Press({x, y});
        return;
    }

    if (onTarget && aim->aimFinished) {
        Release();  // fires: the finger is above the no-fire strip
        ++stats_.shots;
        target_ = 0;  // choose again: the creature may have died
        waitFrames_ = tuning_.framesAfterShot;
        return;
    }

    glm::vec2 drag = PlanDrag(error, turn, dt, tuning_.gain, tuning_.maxPixelsPerFrame);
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
