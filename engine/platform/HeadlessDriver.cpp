#include "engine/platform/HeadlessDriver.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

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

void HeadlessDriver::Schedule(ScriptedInput input) {
    // Stable: inputs for the same frame apply in the order given.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), input.frame,
                               [](uint64_t frame, const ScriptedInput& e) { return frame < e.frame; });
    pending_.insert(at, std::move(input));
}

bool HeadlessDriver::LoadScript(const std::filesystem::path& file) {
    auto text = ReadFile(file);
    if (!text) {
        log::Error("input script {} cannot be read", file.string());
        return false;
    }
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        log::Error("input script {} must be a JSON array of inputs", file.string());
        return false;
    }
    std::vector<ScriptedInput> parsed;
    for (size_t i = 0; i < doc.size(); ++i) {
        const Json& e = doc[i];
        ScriptedInput in;
        std::string action = e.is_object() ? e.value("action", std::string()) : std::string();
        if (action == "press") {
            in.action = PointerAction::Press;
        } else if (action == "move") {
            in.action = PointerAction::Move;
        } else if (action == "release") {
            in.action = PointerAction::Release;
        } else if (action == "key") {
            in.action = PointerAction::Key;
        } else if (action == "click") {
            in.action = PointerAction::Click;
        } else if (action == "keyup") {
            in.action = PointerAction::KeyUp;
        } else if (action == "scroll") {
            in.action = PointerAction::Scroll;
        } else {
            log::Error(
                "input script {}: entry {} has no known \"action\" (press, move, release, key, keyup, click, "
                "scroll)",
                file.string(), i);
            return false;
        }
        if (!e.contains("frame") || !e["frame"].is_number_unsigned()) {
            log::Error("input script {}: entry {} needs a \"frame\" number", file.string(), i);
            return false;
        }
        in.frame = e["frame"].get<uint64_t>();
        if (in.action == PointerAction::Key || in.action == PointerAction::KeyUp) {
            in.key = e.value("key", std::string());
        } else if (in.action == PointerAction::Scroll) {
            if (!e.contains("notches") || !e["notches"].is_number()) {
                log::Error("input script {}: entry {} needs a \"notches\" number", file.string(), i);
                return false;
            }
            in.notches = e["notches"].get<float>();
        } else if (in.action == PointerAction::Click) {
            if (!e.contains("target") || !e["target"].is_string() || e["target"].get<std::string>().empty()) {
                log::Error("input script {}: entry {} needs a \"target\" widget name or path", file.string(),
                           i);
                return false;
            }
            in.target = e["target"].get<std::string>();
        } else {
            if (!e.contains("x") || !e.contains("y") || !e["x"].is_number() || !e["y"].is_number()) {
                log::Error("input script {}: entry {} needs \"x\" and \"y\"", file.string(), i);
                return false;
            }
            in.position = {e["x"].get<float>(), e["y"].get<float>()};
            if (e.contains("button")) {
                const Json& b = e["button"];
                if (in.action == PointerAction::Move || !b.is_number_integer() || b.get<int>() < 0 ||
                    b.get<int>() > 2) {
                    log::Error("input script {}: entry {}: \"button\" is 0, 1 or 2, on a press or a release",
                               file.string(), i);
                    return false;
                }
                in.button = b.get<int>();
            }
        }
        parsed.push_back(std::move(in));
    }
    for (auto& in : parsed) {
        Schedule(std::move(in));
    }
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
