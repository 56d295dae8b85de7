// Loading and saving a well-played record: 500 fish in the bowl and stars on
// 200 stages. A save must stay under 2 ms of CPU; the fsync is the disk's.
// Progress is saved as it is made: the frame cost of that is measured here too.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "src/save/SaveCodec.h"
#include "src/save/SaveData.h"
#include "src/save/SaveData2.h"
#include "src/save/SaveManager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFish = 500;
constexpr int kStages = 200;

// A world whose data folder is a fresh temporary one, holding the big record.
struct BigRecord {
    engine::World world;
    fs::path dataDir;

    BigRecord() {
        engine::log::SetPrinting(false);
        dataDir = fs::temp_directory_path() / ("reef_bench_save_" + std::to_string(::getpid()));
        fs::create_directories(dataDir);
        world.Service<engine::Environment>().paths.persistentData = dataDir;
        engine::DateTime now;
        engine::DateTime::FromIso8601("2026-12-22T23:40:49+01:00", now);
        world.SetClock(std::make_unique<engine::FakeClock>(now));
        reef::SaveData::ResetInstance();
        reef::SaveData& r = reef::SaveData::GetDefaultSaveData();
        for (int i = 0; i < kFish; ++i) {
            r.fishlist.push_back({i, i % 24, (i * 7) % 100, i % 13 == 0});
        }
        r.getfishid = kFish;
        for (int stage = 1; stage <= kStages; ++stage) {
            reef::SaveData2::Instance().SetLevelStarCount(stage, 1 + stage % 3);
        }
        for (int trophy = 1; trophy <= kStages / 30; ++trophy) {
            reef::SaveData2::Instance().SetTrophyGet(trophy, true);
            reef::SaveData2::Instance().SetTrophyTime(trophy, 1766440000 + trophy);
        }
        for (int id = 0; id < 24; ++id) {
            r.Illustrated.push_back(id);
        }
        reef::SaveManager::Save();
    }
    ~BigRecord() {
        reef::SaveData::ResetInstance();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
};

void BM_SaveToText(benchmark::State& state) {
    BigRecord big;
    const reef::SaveData& record = reef::SaveData::Instance();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = reef::SaveCodec::ToText(record);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveToText)->Unit(benchmark::kMicrosecond);

// The whole save as the game makes it: text, temporary file, fsync, rename, folder fsync.
void BM_SaveToFile(benchmark::State& state) {
    BigRecord big;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reef::SaveManager::Save());
    }
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMicrosecond);

// What progress saved as it is made costs a frame. A frame that changes nothing
// pays only the flag test; every kCheckSeconds one frame also writes the
// record's text to compare it with the file.
void BM_FrameWithoutChanges(benchmark::State& state) {
    BigRecord big;
    engine::GameObject* go = big.world.CreateGameObject("SaveManager");
    go->AddComponent<reef::SaveManager>();
    big.world.RunFrame(0.02);
    for (auto _ : state) {
        big.world.RunFrame(0.02);
    }
}
BENCHMARK(BM_FrameWithoutChanges)->Unit(benchmark::kMicrosecond);

void BM_PeriodicCheck(benchmark::State& state) {
    BigRecord big;
    const reef::SaveData& record = reef::SaveData::Instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(reef::SaveCodec::ToText(record) != record.savedText());
    }
}
BENCHMARK(BM_PeriodicCheck)->Unit(benchmark::kMicrosecond);

// A stage's results: money, stars, progress and a trophy marked in one frame, written once at its end.
void BM_ResultsBurstInOneFrame(benchmark::State& state) {
    BigRecord big;
    engine::GameObject* go = big.world.CreateGameObject("SaveManager");
    go->AddComponent<reef::SaveManager>();
    big.world.RunFrame(0.02);
    reef::SaveData& record = reef::SaveData::Instance();
    const uint64_t before = record.writes();
    int stage = 1;
    for (auto _ : state) {
        record.SetMoney(record.Money() + 10);
        reef::SaveData2::Instance().SetLevelStarCount(stage, 3);
        record.SetCompleteLevel(stage);
        reef::SaveData2::Instance().SetTrophyGet(1, true);
        stage = stage % 200 + 1;
        // Past the minimum gap between two writes, as stages are.
        big.world.RunFrame(reef::SaveManager::kMinWriteSeconds);
    }
    state.counters["writes_per_burst"] =
        static_cast<double>(record.writes() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ResultsBurstInOneFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadFromText(benchmark::State& state) {
    BigRecord big;
    const std::string text = reef::SaveCodec::ToText(reef::SaveData::Instance());
    for (auto _ : state) {
        reef::SaveReadResult read = reef::SaveCodec::FromText(text, "bench");
        benchmark::DoNotOptimize(read.record);
    }
}
BENCHMARK(BM_LoadFromText)->Unit(benchmark::kMicrosecond);

// First access to the record at start-up: read the file, log it, parse it.
void BM_LoadFromFile(benchmark::State& state) {
    BigRecord big;
    for (auto _ : state) {
        reef::SaveData::ResetInstance();
        benchmark::DoNotOptimize(&reef::SaveData::Instance());
    }
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
