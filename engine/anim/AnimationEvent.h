#pragma once
// What an animator calls when one of its states passes an animation event:
// components on the animator's own object implement it to hear the event.

#include <string_view>

namespace engine {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // `function` is the event's operation name ("PlayWeaponFireAudio"), `value` its number.
    virtual void OnAnimationEvent(std::string_view function, float value) = 0;
};

}  // namespace engine
