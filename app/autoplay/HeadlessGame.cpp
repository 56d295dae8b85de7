/*
 * Builds a complete game world that runs without a window, plays a stage in it for a number of
 * frames and boils the outcome down to a digest by which two runs can be compared. The constructor
 * seeds the random state before it wires services, resources and component types. A run starts the
 * stage, feeds it either a drag pattern scheduled in advance or the bot's decisions frame by
 * frame, then reads score, bullets and creature positions. The save record is a shared instance,
 * so it is reset at both ends of a game's life.
 */
#include "app/autoplay/HeadlessGame.h"

#include <cstring>

#include <spdlog/fmt/fmt.h>

#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/GameBattleView.h"
#include "app/autoplay/StageStarter.h"
#include "engine/anim/AnimTypes.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/io/Settings.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "src/GameTypes.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/save/SaveData.h"

namespace reef::autoplay {

namespace fs = std::filesystem;

HeadlessGame::HeadlessGame(const fs::path& assets, const fs::path& generatedAssets, const fs::path& dataDir,
                           uint32_t seed, std::vector<fs::path> overlays) {
    SaveData::ResetInstance();
    world_ = std::make_unique<engine::World>();
    engine::World& w = *world_;
    w.random().InitState(seed);
    auto& env = w.Service<engine::Environment>();
    env.paths = engine::AppPaths::Make(assets, dataDir);
    env.headless = true;
    std::error_code ec;
    fs::create_directories(env.paths.persistentData, ec);
    env.settings.LoadFile(assets / "settings.json");
    overlays.push_back(assets);
    overlays.push_back(generatedAssets);
    resources_ = std::make_unique<engine::Resources>(w, std::move(overlays));
    w.SetResources(resources_.get());
    engine::RegisterPhysicsTypes(w.registry());
    engine::RegisterAnimTypes(w.registry());
    RegisterGameTypes(w.registry());
    InstallGameHooks();
    // The layer names come out of the settings, so this has to follow LoadFile; without the key no
    // names are loaded here.
    if (auto it = env.settings.values().find("layers"); it != env.settings.values().end()) {
        engine::LayerMask::LoadLayerNames(*it, "settings key \"layers\"");
    }
    engine::RegisterRenderTypes(w.registry());
    w.Service<engine::Renderer>();
    // RectTransform stands for the whole set of interface types: if it is already known, they are
    // not registered a second time.
    if (w.registry().Find("RectTransform") == nullptr) {
        engine::RegisterUiTypes(w.registry());
    }
    driver_ = std::make_unique<engine::HeadlessDriver>(w);
    // The bot presses menu buttons by name, as scripts do.
    driver_->clickWidget = engine::ClickWidget;
    // After the driver, so touches reach widgets in the frame they happen.
    w.Service<engine::UiSystem>();
}

HeadlessGame::~HeadlessGame() {
    // The world holds a raw pointer to the resources, so it must go first. Left to member order,
    // resources_ would be destroyed before world_.
    driver_.reset();
    world_.reset();
    SaveData::ResetInstance();
}

std::string FormatDigest(const StageDigest& d) {
    return fmt::format("frames={} score={} bullets={} creatures={} hash={:016x}", d.frames, d.score,
                       d.bullets, d.creatures, d.positionsHash);
}

StageDigest TakeDigest(engine::World& world) {
    StageDigest d;
    d.frames = world.time().frameCount;
    if (GameManager* gm = world.FindObjectOfType<GameManager>(true)) {
        d.score = gm->NowScore();
        d.bullets = gm->BulletNumber();
    }
    uint64_t hash = 1469598103934665603ULL;
    // Takes the float's exact bits, lowest byte first, so the smallest drift in a position changes
    // the hash. 1.0f is 0x3f800000 and goes in as 00, 00, 80, 3f.
    auto mix = [&hash](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xffU;
            hash *= 1099511628211ULL;
        }
    };
    if (WaveManager* wave = WaveManager::instance()) {
        for (engine::Transform* t : wave->GetAllEnemy()) {
            ++d.creatures;
            glm::vec3 p = t->position();
            mix(p.x);
            mix(p.y);
            mix(p.z);
        }
    }
    d.positionsHash = hash;
    return d;
}

namespace {

// Every 80 frames: grip in the middle, drag sideways for 20 frames (right,
// then left next time), hold still for 20, lift above the no-fire strip.
void ScheduleDragPattern(engine::HeadlessDriver& driver, uint64_t firstFrame, uint64_t frames) {
    constexpr uint64_t kPeriod = 80;
    // Only whole periods are scheduled: 200 frames hold the drags at offsets 0 and 80, while a
    // third would end at 240 and is left out.
    for (uint64_t start = firstFrame, n = 0; start + kPeriod <= firstFrame + frames; start += kPeriod, ++n) {
        const float dir = n % 2 == 0 ? 1.0f : -1.0f;
        // Twenty moves carry the finger 240 pixels sideways, from x 640 to 880 or 400, and from y
        // 420 to 460 on every third drag, otherwise to 400.
        const float dy = n % 3 == 0 ? 2.0f : -1.0f;
        glm::vec2 p{640.0f, 420.0f};
        driver.Schedule({start, engine::PointerAction::Press, p, {}, {}});
        for (uint64_t i = 1; i <= 20; ++i) {
            p += glm::vec2(12.0f * dir, dy);
            driver.Schedule({start + i, engine::PointerAction::Move, p, {}, {}});
        }
        // The last move is at start + 20, so the finger rests for 40 frames and stays up for the
        // 20 before the next press.
        driver.Schedule({start + 60, engine::PointerAction::Release, p, {}, {}});
    }
}

}  // namespace

StageDigest RunStageForDigest(HeadlessGame& game, int stage, uint64_t frames, DigestInput input) {
    engine::World& world = game.world();
    if (!StageStarter::Start(world, stage)) {
        return {};
    }
    const double dt = game.driver().step();
    if (input == DigestInput::Script) {
        ScheduleDragPattern(game.driver(), world.time().frameCount + 1, frames);
        game.driver().RunFrames(frames);
    } else {
        GameBattleView view(world);
        AutoplayBot bot(game.driver());
        // The bot thinks after each frame, so its input can only act from the following frame on.
        for (uint64_t i = 0; i < frames && !world.quitRequested(); ++i) {
            game.driver().RunFrames(1);
            bot.Think(view, dt, world.time().unscaledTime);
        }
    }
    return TakeDigest(world);
}

}  // namespace reef::autoplay
