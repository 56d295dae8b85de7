#pragma once
// Loading scenes by name: at once, at the end of the frame, or in the
// background with a progress value and activation held back until allowed.

#include <memory>
#include <string>

namespace engine {

class World;

class AsyncOperation {
public:
    // 0 … 0.9 while loading; stays at 0.9 until activation is allowed; 1 when done.
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    // False when the scene could not be found (then isDone is true and nothing changed).
    bool succeeded = true;
};

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    const std::string& activeSceneName() const { return active_; }
    // Replaces the loaded scene at the end of this frame (after the destroy queue).
    void LoadScene(std::string name);
    // Replaces the loaded scene now; false (logged) when the scene does not exist.
    bool LoadSceneNow(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);

    // Called by the frame function after the destroy queue.
    void Tick();

private:
    World& world_;
    std::string active_;
    std::string pending_;
    struct AsyncLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    std::unique_ptr<AsyncLoad> async_;
};

}  // namespace engine
