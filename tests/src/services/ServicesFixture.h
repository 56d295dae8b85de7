#pragma once
// A world for the services: its own data folder, the shipped settings and
// SDK configuration, a fixed clock, a clean save record, and helpers to run
// frames and read what the SDK stand-ins wrote.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/net/Net.h"
#include "src/data/ConfigManager.h"
#include "src/ports/Ports.h"
#include "src/save/SaveData.h"
#include "src/save/SaveManager.h"
#include "src/services/AnalyticsFile.h"
#include "src/services/AttributionEventID.h"
#include "src/services/tamiroADManager.h"
#include "tests/support/TempDir.h"

namespace reef::test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The game manager's side of a rewarded ad and of a battle, as the services
// see it: keeps the pending request, asks the ad manager to show it and grants
// the reward when the ad closes.
class GameLink : public engine::Object, public IGameManagerLink {
public:
    void Ask(vid reward, adtype type) {
        reward_ = std::move(reward);
        type_ = type;
        if (tamiroADManager* ads = tamiroADManager::Instance()) {
            ads->ShowRewardedAd();
        }
    }
    void RewardADCallbake() override {
        ++closedAds;
        if (reward_) {
            reward_();
        }
    }
    adtype nowtype() const override { return type_; }
    int CurrentStageId() const override { return stageId; }
    int64_t ClickPlayTime() const override { return clickPlayTime; }
    void SetClickPlayTime(int64_t unixSeconds) override { clickPlayTime = unixSeconds; }

    int stageId = 0;
    int64_t clickPlayTime = 0;
    // Ads handed back as closed.
    int closedAds = 0;

private:
    vid reward_;
    adtype type_ = adtype::体力获取;
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetPrinting(false);
        dataDir = TestTempDir("services");
        auto& env = world.Service<engine::Environment>();
        env.paths.persistentData = dataDir;
        env.paths.streamingAssets = fs::path(REEF_ASSETS_DIR) / "StreamingAssets";
        env.headless = true;
        ASSERT_TRUE(env.settings.LoadFile(fs::path(REEF_ASSETS_DIR) / "settings.json"));
        auto owned = std::make_unique<engine::FakeClock>(start);
        clock = owned.get();
        world.SetClock(std::move(owned));
        SaveData::ResetInstance();
        SaveManager::donsave = false;
        UseStreamingAssets(env.paths.streamingAssets);
        world.Service<Ports>().Install<IGameManagerLink>(&link);
    }

    void TearDown() override {
        SaveData::ResetInstance();
        AttributionEventID::Reset();
        RemoveTestTempDir(dataDir);
    }

    // Reads the SDK configuration (and so the attribution tokens) from `folder`.
    void UseStreamingAssets(const fs::path& folder) {
        world.Service<engine::Environment>().paths.streamingAssets = folder;
        ConfigManager::newcon();
        AttributionEventID::Reset();
    }

    engine::Settings& settings() { return world.Service<engine::Environment>().settings; }

    // One frame of the game's fixed step.
    void Step() { world.RunFrame(kStep); }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Step();
        }
    }
    // Whole seconds of play: frames at the fixed step, the wall clock moving with them.
    void PlaySeconds(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            clock->AdvanceSeconds(1);
            Steps(50);
        }
    }
    // Frames until `done` holds, waiting on the network between them; false after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            world.Service<engine::Net>().WaitForActivity(std::chrono::milliseconds(5));
            Step();
        }
        return done();
    }

    std::vector<Json> AnalyticsLines() const {
        std::vector<Json> out;
        std::ifstream in(dataDir / AnalyticsFile::kFileName);
        std::string line;
        while (std::getline(in, line)) {
            out.push_back(Json::parse(line));
        }
        return out;
    }
    std::vector<Json> AnalyticsLines(const std::string& sdk) const {
        std::vector<Json> out;
        for (auto& line : AnalyticsLines()) {
            if (line.value("sdk", "") == sdk) {
                out.push_back(line);
            }
        }
        return out;
    }
    // Publisher events with this label, their parameters in order of sending.
    std::vector<Json> PublisherEvents(const std::string& label) const {
        std::vector<Json> out;
        for (auto& line : AnalyticsLines("publisher")) {
            if (line["label"] == label) {
                out.push_back(line["params"]);
            }
        }
        return out;
    }

    static constexpr double kStep = 1.0 / 50.0;
    // 2026-12-23T22:40:49Z
    static constexpr int64_t kStartUnix = 1798065649;
    engine::DateTime start{std::chrono::sys_seconds(std::chrono::seconds(kStartUnix)), 60};
    engine::FakeClock* clock = nullptr;
    engine::LogCapture logs;
    engine::World world;
    GameLink link;
    fs::path dataDir;
};

}  // namespace reef::test
