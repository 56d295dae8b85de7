/*
 * Keeps the replacement clips by original clip name; the base controller, which others may share,
 * is not changed.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void AnimatorOverrideController::SetClip(std::string_view originalClip, const AnimationClip& replacement) {
    // Written as !(length > 0) so that NaN is refused too: `length <= 0` is false for NaN and
    // would let it through.
    if (!(replacement.length > 0) || !std::isfinite(replacement.length)) {
        log::Error("animator override of {}: clip \"{}\" for \"{}\" has length {}; the original clip is kept",
                   base_ ? base_->where() : std::string("(no controller)"), replacement.name, originalClip,
                   replacement.length);
        return;
    }
    clips_.insert_or_assign(std::string(originalClip), replacement);
}

void AnimatorOverrideController::ClearClip(std::string_view originalClip) {
    if (auto it = clips_.find(originalClip); it != clips_.end()) {
        clips_.erase(it);
    }
}

// The pointer leads into the map, so it must not be used after ClearClip removes that entry.
const AnimationClip* AnimatorOverrideController::Find(std::string_view originalClip) const {
    auto it = clips_.find(originalClip);
    return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace engine
