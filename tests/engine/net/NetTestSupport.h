#pragma once
// Drives the frame loop until requests end, the way the game would poll them.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/Net.h"

namespace nettest {

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Runs frames until `finished` holds; false if `limit` of wall time passes first
// (a safety net against a hung test, not a measure of speed).
inline bool RunFramesUntil(engine::World& world, const std::function<bool()>& finished,
                           std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    auto& net = world.Service<engine::Net>();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!finished()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        world.RunFrame(0.02);
        net.WaitForActivity(std::chrono::milliseconds(5));
    }
    return true;
}

inline bool RunUntilDone(engine::World& world, const std::shared_ptr<engine::WebRequest>& request) {
    return RunFramesUntil(world, [&] { return request->done(); });
}

}  // namespace nettest
