/*
 * Plays queued input into a world that has no window, and steps that world's frames. The driver
 * registers itself for the Input phase, so the frames started by RunFrames come back into
 * RunPhase, which takes the due entries off the world's InputFeed and applies them. Clicks and
 * screenshots go out through the two callbacks, which have to be set before such an entry comes
 * due.
 */
#include "engine/platform/HeadlessDriver.h"

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/QuitSignals.h"

namespace engine {

HeadlessDriver::HeadlessDriver(World& world) : world_(world), feed_(world.Service<InputFeed>()) {
    // The world is handed a bare pointer that only the destructor takes back, so the world has to
    // outlive the driver.
    world_.AddSystem(FramePhase::Input, this);
}

HeadlessDriver::~HeadlessDriver() {
    world_.RemoveSystem(FramePhase::Input, this);
}

void HeadlessDriver::Queue(PointerAction action, glm::vec2 position) {
    // One past the current count: with frameCount at 41 the entry is stamped 42, and RunPhase
    // takes it once the count has reached 42.
    Schedule({world_.time().frameCount + 1, action, position, {}, {}});
}

void HeadlessDriver::Click(const std::string& target) {
    ScriptedInput click;
    click.frame = world_.time().frameCount + 1;
    click.action = PointerAction::Click;
    click.target = target;
    Schedule(std::move(click));
}

void HeadlessDriver::Schedule(ScriptedInput input) {
    feed_.Schedule(std::move(input));
}

bool HeadlessDriver::LoadScript(const std::filesystem::path& file) {
    std::string text;
    std::string error;
    if (!ReadFileBounded(file, JsonLimits::Record().maxBytes, text, error)) {
        log::Error("input script refused: {}", error);
        return false;
    }
    std::optional<std::vector<ScriptedInput>> parsed = ParseInputScript(text, file.string(), error);
    if (!parsed) {
        log::Error("input script refused: {}", error);
        return false;
    }
    // ParseInputScript returns the entries ordered by frame, which ScheduleSorted needs for its
    // merge.
    feed_.ScheduleSorted(std::move(*parsed));
    return true;
}

void HeadlessDriver::RunPhase(World& world) {
    const uint64_t frame = world.time().frameCount;
    // TakeDue hands over a list of its own, so input scheduled while this loop runs goes to the
    // queue and waits for a later TakeDue, even when it is stamped with this frame.
    for (const ScriptedInput& in : feed_.TakeDue(frame)) {
        switch (in.action) {
            case PointerAction::Screenshot:
                if (!screenshot) {
                    log::Error(
                        "input script: frame {}: no picture to write to {} (a headless run draws none)",
                        frame, in.target);
                } else if (!screenshot(world, in.target)) {
                    log::Error("input script: frame {}: the picture could not be written to {}", frame,
                               in.target);
                }
                break;
            case PointerAction::Click: {
                // A copy: the click may run game code that schedules more input.
                std::string target = in.target;
                if (!clickWidget) {
                    log::Error(
                        "input script: frame {}: cannot click \"{}\": no interface is connected to the "
                        "driver",
                        frame, target);
                } else if (!clickWidget(world, target)) {
                    log::Error("input script: frame {}: the click on \"{}\" did not land", frame, target);
                } else {
                    // For a click this only tells the recorders, so a click that did not land is
                    // not recorded.
                    feed_.Apply(in);
                }
                break;
            }
            default:
                feed_.Apply(in);
                break;
        }
    }
}

uint64_t HeadlessDriver::RunFrames(uint64_t count, Pacing pacing) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto stepLength = std::chrono::duration<double>(step());
    uint64_t ran = 0;
    while (ran < count && !world_.quitRequested()) {
        // Looked at between frames, so a frame under way is finished first; the number returned
        // then stays below `count`.
        if (QuitSignal() != 0) {
            world_.RequestQuit();
            break;
        }
        world_.RunFrame(step());
        ++ran;
        // At 60 steps a second the third frame ends by sleeping until 50 ms after `start`; a
        // deadline already past does not wait.
        if (pacing == Pacing::WallClock) {
            // Measured from the start, so a slow frame is made up by the next ones rather than adding up.
            std::this_thread::sleep_until(start +
                                          std::chrono::duration_cast<Clock::duration>(stepLength * ran));
        }
    }
    return ran;
}

}  // namespace engine
