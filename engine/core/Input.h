#pragma once
// Pointer and key state for the current frame, written by the platform driver
// in the input phase. The mouse stands in for the first touch; screen y is
// measured from the bottom of the screen.

#include <glm/glm.hpp>

#include <set>
#include <string>

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    PointerPhase phase = PointerPhase::Stationary;
};

class Input {
public:
    // Pointer (mouse button 0 / first touch).
    glm::vec2 mousePosition() const { return position_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && pressedThisFrame_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && releasedThisFrame_; }
    int touchCount() const { return held_ || releasedThisFrame_ ? 1 : 0; }
    Touch GetTouch(int index) const;

    bool GetKey(const std::string& key) const { return keys_.count(key) != 0; }
    bool GetKeyDown(const std::string& key) const { return keysDown_.count(key) != 0; }

    // Written by the platform driver.
    void BeginFrame();
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);

private:
    glm::vec2 position_{0.0f};
    glm::vec2 frameStart_{0.0f};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    std::set<std::string> keys_;
    std::set<std::string> keysDown_;
};

struct Screen {
    int width = 1280;
    int height = 720;
};

}  // namespace engine
