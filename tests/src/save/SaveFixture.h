/*
 * Helpers read and write whole files byte for byte, and the fixture gives the save tests a world
 * on its own folder with a set clock and random seed. Each test then works on the real file at
 * saveFile() and looks in BadFiles() for what the loader set aside. The save record and the
 * donsave flag are static and outlive a test's world, so both SetUp and TearDown reset them.
 */
#pragma once
// A world with its own empty data folder, a fixed clock and the shipped
// settings, and a clean save record before and after each test.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "src/save/GameDefines.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "tests/support/TempDir.h"

namespace reef::test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Bad text fails the test but still returns a DateTime, because ASSERT_TRUE cannot be used in a
// function that returns a value.
inline engine::DateTime Iso(const std::string& text) {
    engine::DateTime dt;
    EXPECT_TRUE(engine::DateTime::FromIso8601(text, dt)) << text;
    return dt;
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = TestTempDir("save");
        auto& env = world.Service<engine::Environment>();
        env.paths.persistentData = dataDir;
        ASSERT_TRUE(env.settings.LoadFile(fs::path(REEF_ASSETS_DIR) / "settings.json"));
        world.SetClock(std::make_unique<engine::FakeClock>(now));
        // With a set seed, the random parts of a new record are the same on every run.
        world.random().InitState(1234);
        SaveData::ResetInstance();
        SaveManager::donsave = false;
    }

    void TearDown() override {
        SaveData::ResetInstance();
        SaveManager::donsave = false;
        RemoveTestTempDir(dataDir);
    }

    fs::path saveFile() const { return dataDir / "Data" / "Save"; }
    engine::Settings& settings() { return world.Service<engine::Environment>().settings; }
    std::string legacyKey() { return settings().GetString("saveLegacyKey"); }

    // The files set aside beside the save, by name.
    std::vector<fs::path> BadFiles() const {
        std::vector<fs::path> out;
        // directory_iterator throws on a missing folder, so a test that has written nothing gets
        // an empty list here.
        if (!fs::exists(saveFile().parent_path())) {
            return out;
        }
        for (const auto& entry : fs::directory_iterator(saveFile().parent_path())) {
            if (entry.path().filename().string().starts_with("Save.bad-")) {
                out.push_back(entry.path());
            }
        }
        // Directory order is unspecified. Sorted, Save.bad-20261222T234049 comes before the same
        // name ending in -2, so tests can index the result.
        std::sort(out.begin(), out.end());
        return out;
    }

    // A clock reading with a non-zero local offset, so offsets are exercised.
    engine::DateTime now = Iso("2026-12-22T23:40:49+01:00");
    engine::World world;
    fs::path dataDir;
};

}  // namespace reef::test
