// One headless battle frame of stage 1 with a given number of creatures:
// their behaviour, the weapon's aim ray and readout, the aim camera turning
// under a dragging finger, shots and bullets (sniper bullets fly in bullet
// time), tweens and routines. Ammunition is endless so the battle goes on.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/HeadlessGame.h"
#include "app/StageStarter.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "src/data/MyData.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"

namespace {

namespace fs = std::filesystem;
using reef::app::HeadlessGame;

// Tops the stage up to `count` living creatures with species of the table,
// drawn in table order so every run spawns the same ones.
void FillTo(reef::WaveManager& wave, size_t count, size_t& next) {
    std::vector<int> ids;
    for (const reef::MyEnemyData& row : reef::MyData::myenemydatas()) {
        if (row.bird && row.atk <= 20) {
            ids.push_back(row.id);
        }
    }
    if (ids.empty()) {
        return;
    }
    // Counted once: the count walks every creature, and a spawn that fails must not loop forever.
    for (size_t have = wave.GetAllEnemy().size(); have < count; ++have) {
        wave.addfish(ids[next++ % ids.size()], 1.0f, false);
    }
}

// The finger: every 80 frames grip, drag sideways for 20 frames, hold, lift.
void Finger(engine::HeadlessDriver& driver, uint64_t frame) {
    const uint64_t t = frame % 80;
    const float dir = (frame / 80) % 2 == 0 ? 1.0f : -1.0f;
    if (t == 0) {
        driver.Press({640, 420});
    } else if (t <= 20) {
        driver.Move({640 + dir * 12.0f * static_cast<float>(t), 420});
    } else if (t == 60) {
        driver.Release({640 + dir * 240.0f, 420});
    }
}

// The stage the loop measures, through handles: a creature's attack or the third star ends the
// stage and the home scene replaces it, and the loop must not read what that destroyed.
struct RunningStage {
    engine::Ref<reef::WaveManager> wave;
    engine::Ref<reef::GameManager> gm;

    bool running() const { return wave && gm && gm->gameState == reef::GameState::Battle; }
};

// Starts stage 1 afresh with `creatures` living creatures and lets them settle: the weapon is
// revealed a second after the start and the creatures find their paths.
bool StartStage(HeadlessGame& game, size_t creatures, size_t& next, RunningStage& stage) {
    engine::World& world = game.world();
    if (!reef::app::StageStarter::Start(world, 1) || reef::WaveManager::instance() == nullptr) {
        return false;
    }
    stage.wave = reef::WaveManager::instance();
    stage.gm = world.FindObjectOfType<reef::GameManager>(true);
    if (!stage.gm) {
        return false;
    }
    stage.gm->InfinitiAmmo = true;
    FillTo(*stage.wave, creatures, next);
    for (int i = 0; i < 100 && stage.running(); ++i) {
        Finger(game.driver(), world.time().frameCount);
        world.RunFrame(game.driver().step());
    }
    return true;
}

void BM_BattleFrame(benchmark::State& state) {
    engine::log::SetPrinting(false);
    const size_t creatures = static_cast<size_t>(state.range(0));
    fs::path data = fs::temp_directory_path() / ("reef_battle_bench_" + std::to_string(::getpid()));
    {
        // Sound clips are not needed: the mixer is the null one.
        HeadlessGame game(REEF_ASSETS_DIR, REEF_ASSETS_DIR, data, 20261222);
        engine::World& world = game.world();
        RunningStage stage;
        size_t next = 0;
        if (!StartStage(game, creatures, next, stage)) {
            state.SkipWithError("stage 1 could not be started (are the stage scenes in assets/Scenes?)");
            return;
        }
        const double dt = game.driver().step();
        int restarts = 0;
        for (auto _ : state) {
            Finger(game.driver(), world.time().frameCount);
            world.RunFrame(dt);
            // Only frames of a running stage count: one that ended (lost, won) starts again untimed.
            const bool ended = !stage.running();
            if (ended || (world.time().frameCount & 63) == 0) {
                state.PauseTiming();
                if (ended) {
                    ++restarts;
                    if (!StartStage(game, creatures, next, stage)) {
                        state.SkipWithError("stage 1 could not be started again");
                        break;
                    }
                } else {
                    // Kills thin the crowd: keep the count.
                    FillTo(*stage.wave, creatures, next);
                }
                state.ResumeTiming();
            }
        }
        state.counters["creatures"] = stage.wave ? static_cast<double>(stage.wave->GetAllEnemy().size()) : 0;
        state.counters["restarts"] = restarts;
    }
    fs::remove_all(data);
}
BENCHMARK(BM_BattleFrame)->Arg(15)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
