#pragma once
// Runs the game without a window: fixed steps of 1/targetFrameRate seconds
// and pointer input from a script. Screen points have y measured from the
// bottom, as in the game's formulas.
// The script format is in InputScript.h; the queue is the world's InputFeed,
// so anything that schedules input there (a replay) is played by this driver.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/platform/InputFeed.h"
#include "engine/platform/InputScript.h"

namespace engine {

class HeadlessDriver : public IFrameSystem {
public:
    explicit HeadlessDriver(World& world);
    ~HeadlessDriver() override;

    double step() const { return 1.0 / world_.time().targetFrameRate; }

    // Queued for the next frame.
    void Press(glm::vec2 position) { Queue(PointerAction::Press, position); }
    void Move(glm::vec2 position) { Queue(PointerAction::Move, position); }
    void Release(glm::vec2 position) { Queue(PointerAction::Release, position); }
    // A click on a widget by name or path, queued for the next frame.
    void Click(const std::string& target);
    void Schedule(ScriptedInput input);
    // False (logged with the entry at fault) when the script cannot be used; nothing is queued then.
    bool LoadScript(const std::filesystem::path& file);

    // Runs frames until `count` have run or a quit was requested; returns the frames run.
    // With wall-clock pacing each step still lasts 1/targetFrameRate of game time, but the
    // frames are spread over as much real time, so work on other threads (downloads)
    // and real-time timers keep up as they do in a window.
    enum class Pacing { AsFastAsPossible, WallClock };
    uint64_t RunFrames(uint64_t count, Pacing pacing = Pacing::AsFastAsPossible);

    void RunPhase(World& world) override;

    // Clicks a widget by name or path for "click" entries; the interface module
    // provides it (engine::ClickWidget), so this driver need not know widgets.
    std::function<bool(World&, const std::string&)> clickWidget;
    // Writes the picture to a file for "screenshot" entries; the renderer provides it when
    // there is a picture to take (a window or an offscreen context).
    std::function<bool(World&, const std::string&)> screenshot;

private:
    void Queue(PointerAction action, glm::vec2 position);
    World& world_;
    InputFeed& feed_;
};

}  // namespace engine
