#pragma once
// A controller that runs another controller's state machine with some of its
// clips replaced: states keep their names, transitions and events, and take
// the length of the clip put in place of theirs.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

// A clip as the animator sees it: a name and the seconds of one pass.
struct AnimationClip {
    std::string name;
    float length = 1;
};

class AnimatorOverrideController {
public:
    explicit AnimatorOverrideController(std::shared_ptr<const AnimatorController> base)
        : base_(std::move(base)) {}

    const std::shared_ptr<const AnimatorController>& base() const { return base_; }
    // Every state whose clip is `originalClip` plays `replacement` instead. A
    // length that is not a positive number is logged and the original is kept.
    void SetClip(std::string_view originalClip, const AnimationClip& replacement);
    void ClearClip(std::string_view originalClip);
    // The clip that plays for `originalClip`, or null when it is not replaced.
    const AnimationClip* Find(std::string_view originalClip) const;

private:
    std::shared_ptr<const AnimatorController> base_;
    std::map<std::string, AnimationClip, std::less<>> clips_;
};

}  // namespace engine
