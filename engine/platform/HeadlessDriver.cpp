#include "engine/platform/HeadlessDriver.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"
#include "engine/platform/InputScript.h"

namespace engine {

HeadlessDriver::HeadlessDriver(World& world) : world_(world) {
    world_.AddSystem(FramePhase::Input, this);
}

HeadlessDriver::~HeadlessDriver() {
    world_.RemoveSystem(FramePhase::Input, this);
}

void HeadlessDriver::Queue(PointerAction action, glm::vec2 position) {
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
    // Stable: inputs for the same frame apply in the order given.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), input.frame,
                               [](uint64_t frame, const ScriptedInput& e) { return frame < e.frame; });
    pending_.insert(at, std::move(input));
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
    // Both sorted: one merge keeps inputs queued earlier first within a frame.
    std::vector<ScriptedInput> merged;
    merged.reserve(pending_.size() + parsed->size());
    std::merge(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.end()),
               std::make_move_iterator(parsed->begin()), std::make_move_iterator(parsed->end()),
               std::back_inserter(merged),
               [](const ScriptedInput& x, const ScriptedInput& y) { return x.frame < y.frame; });
    pending_ = std::move(merged);
    return true;
}

void HeadlessDriver::RunPhase(World& world) {
    uint64_t frame = world.time().frameCount;
    Input& input = world.input();
    size_t applied = 0;
    while (applied < pending_.size() && pending_[applied].frame <= frame) {
        const ScriptedInput& in = pending_[applied++];
        switch (in.action) {
            case PointerAction::Press:
                if (in.button == 0) {
                    input.PointerDown(in.position);
                } else {
                    input.PointerMove(in.position);
                    input.MouseButtonDown(in.button);
                }
                break;
            case PointerAction::Move:
                input.PointerMove(in.position);
                break;
            case PointerAction::Release:
                if (in.button == 0) {
                    input.PointerUp(in.position);
                } else {
                    input.PointerMove(in.position);
                    input.MouseButtonUp(in.button);
                }
                break;
            case PointerAction::KeyUp:
                input.KeyUp(in.key);
                break;
            case PointerAction::Scroll:
                input.Scroll(in.notches);
                break;
            case PointerAction::Key:
                input.KeyDown(in.key);
                break;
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
                }
                break;
            }
        }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(applied));
}

uint64_t HeadlessDriver::RunFrames(uint64_t count) {
    uint64_t ran = 0;
    while (ran < count && !world_.quitRequested()) {
        world_.RunFrame(step());
        ++ran;
    }
    return ran;
}

}  // namespace engine
