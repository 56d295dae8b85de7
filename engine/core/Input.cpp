#include "engine/core/Input.h"

namespace engine {

Touch Input::GetTouch(int /*index*/) const {
    Touch t;
    t.position = position_;
    t.deltaPosition = position_ - frameStart_;
    if (pressedThisFrame_) {
        t.phase = PointerPhase::Began;
    } else if (releasedThisFrame_) {
        t.phase = PointerPhase::Ended;
    } else if (t.deltaPosition != glm::vec2(0.0f)) {
        t.phase = PointerPhase::Moved;
    } else {
        t.phase = PointerPhase::Stationary;
    }
    return t;
}

void Input::BeginFrame() {
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    frameStart_ = position_;
    keysDown_.clear();
}

void Input::PointerDown(glm::vec2 position) {
    position_ = position;
    frameStart_ = position;
    held_ = true;
    pressedThisFrame_ = true;
}

void Input::PointerMove(glm::vec2 position) {
    position_ = position;
}

void Input::PointerUp(glm::vec2 position) {
    position_ = position;
    held_ = false;
    releasedThisFrame_ = true;
}

void Input::KeyDown(const std::string& key) {
    if (keys_.insert(key).second) {
        keysDown_.insert(key);
    }
}

void Input::KeyUp(const std::string& key) {
    keys_.erase(key);
}

}  // namespace engine
