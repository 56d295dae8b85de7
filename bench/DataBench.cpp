// Start-up cost of the shipped tables: both readers over the real content.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "src/data/DataManager.h"
#include "src/data/MyData.h"
#include "src/data/ReadCSV.h"

namespace {

struct Content {
    Content() : resources(world, {REEF_ASSETS_DIR}) { world.SetResources(&resources); }
    engine::World world;
    engine::Resources resources;
};

void BM_ReadCSV_EnemyTable(benchmark::State& state) {
    engine::log::SetPrinting(false);
    Content content;
    std::string text = *content.resources.LoadText("Datas/EnemyData");
    for (auto _ : state) {
        benchmark::DoNotOptimize(reef::ReadCSV::Read(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadCSV_EnemyTable);

// The three positional tables, read from disk and parsed, as the game manager does at start.
void BM_MyData_InitMyData(benchmark::State& state) {
    engine::log::SetPrinting(false);
    Content content;
    for (auto _ : state) {
        reef::MyData::Unload();
        benchmark::DoNotOptimize(reef::MyData::InitMyData(content.resources));
    }
    reef::MyData::Unload();
}
BENCHMARK(BM_MyData_InitMyData)->Unit(benchmark::kMicrosecond);

// The five named-column lists and the level asset, as DataManager loads them with each scene.
void BM_DataManager_LoadAll(benchmark::State& state) {
    engine::log::SetPrinting(false);
    Content content;
    reef::DataManager* manager = reef::DataManager::Instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->LoadAll(content.resources));
    }
}
BENCHMARK(BM_DataManager_LoadAll)->Unit(benchmark::kMicrosecond);

// Stage look-up far past the table: generation of the blocks up to that stage.
void BM_MyData_GenerateStages(benchmark::State& state) {
    engine::log::SetPrinting(false);
    Content content;
    for (auto _ : state) {
        state.PauseTiming();
        reef::MyData::Unload();
        reef::MyData::InitMyData(content.resources);
        state.ResumeTiming();
        benchmark::DoNotOptimize(reef::MyData::GetSceneDataByID(static_cast<int>(state.range(0))));
    }
    reef::MyData::Unload();
}
BENCHMARK(BM_MyData_GenerateStages)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
