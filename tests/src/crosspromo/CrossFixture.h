#pragma once
// A headless world for the cross-promotion module: its own empty data folder,
// the shipped settings and resources, the game's component types, silent
// sound, a recording store opener, and a real HTTP server on 127.0.0.1 that
// plays the cross-promotion server (tools/log_server's CrossPromoService).

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "engine/net/Net.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "src/crosspromo/CrossDownManager.h"
#include "src/crosspromo/CrossPromoTypes.h"
#include "src/crosspromo/CrossSaveData.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tools/log_server/CrossPromoService.h"

namespace reef::test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The generated media of one game: its archives' bytes.
struct PromoArchives {
    std::string video, gif;
};
inline PromoArchives GeneratedArchives(const std::string& slug) {
    const fs::path dir(REEF_CROSS_MEDIA_DIR);
    PromoArchives a{ReadBytes(dir / (slug + "_video.zip")), ReadBytes(dir / (slug + "_gif.zip"))};
    EXPECT_FALSE(a.video.empty() || a.gif.empty()) << "generated media missing in " << dir;
    return a;
}

// The component types the module's own documents name; the widget's tests
// register the whole game's instead (its labels are localised).
inline void RegisterCrossPromoWorld(engine::ComponentRegistry& registry) {
    engine::RegisterRenderTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAudioTypes(registry);
    RegisterCrossPromoTypes(registry);
}

// One run of the game: a world over a data folder that outlives it, so a
// second run can start where the first one stopped.
class CrossRun {
public:
    using TypeSetUp = void (*)(engine::ComponentRegistry&);

    CrossRun(const fs::path& dataDir, const std::string& serverUrl,
             TypeSetUp registerTypes = RegisterCrossPromoWorld)
        : resources(world, {fs::path(REEF_ASSETS_DIR), fs::path(REEF_GENERATED_ASSETS_DIR)}) {
        auto& env = world.Service<engine::Environment>();
        env.paths = engine::AppPaths::Make(REEF_ASSETS_DIR, dataDir);
        env.settings.LoadFile(fs::path(REEF_ASSETS_DIR) / "settings.json");
        env.settings.Set("crossPromoUrl", serverUrl);
        env.settings.Set("audio.backend", "null");
        world.SetResources(&resources);
        registerTypes(world.registry());
        world.Service<engine::UrlOpener>().SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        driver = std::make_unique<engine::HeadlessDriver>(world);
        driver->clickWidget = engine::ClickWidget;
        world.Service<engine::UiSystem>();
        CrossSaveData::ResetInstance();
    }
    ~CrossRun() {
        // The world ends first: the manager joins its workers and saves on the way out.
        driver.reset();
    }

    CrossDownManager* StartManager() {
        engine::GameObject* go = world.CreateGameObject("CrossDownManager");
        manager = go->AddComponent<CrossDownManager>();
        return manager.get();
    }

    // Runs 1/50 s frames until `done` holds; false when `limit` of wall time passes first.
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        auto& net = world.Service<engine::Net>();
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            driver->RunFrames(1);
            // Workers run on their own clock: give them the wall time a frame would take.
            if (!net.WaitForActivity(std::chrono::milliseconds(2))) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }
    void Frames(int n) { driver->RunFrames(static_cast<uint64_t>(n)); }

    engine::World world;
    engine::Resources resources;
    std::unique_ptr<engine::HeadlessDriver> driver;
    engine::Ref<CrossDownManager> manager;
    std::vector<std::string> opened;
};

class CrossFixture : public ::testing::Test {
protected:
    CrossFixture() : sandbox(TestTempDir("cross")) {
        dataDir = sandbox / "data";
        fs::create_directories(dataDir);
        engine::log::SetPrinting(false);
    }
    ~CrossFixture() override {
        run.reset();
        CrossSaveData::ResetInstance();
        engine::log::SetPrinting(true);
        RemoveTestTempDir(sandbox);
    }

    // The development server's answers (list, clicks, archives); tests that
    // answer some request their own way register their handler instead.
    void InstallService() { service.Install(http.server); }

    // Starts the server (once) and a run of the game against it.
    CrossRun& StartRun(const std::string& url = {}) {
        if (!serverStarted_) {
            http.Start();
            serverStarted_ = true;
        }
        run.reset();
        run = std::make_unique<CrossRun>(dataDir, url.empty() ? http.Url("") : url, typeSetUp);
        return *run;
    }

    // Every path under the sandbox, relative to it.
    std::vector<std::string> Everything() const {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(sandbox)) {
            found.push_back(fs::relative(e.path(), sandbox).string());
        }
        return found;
    }

    fs::path sandbox;
    fs::path dataDir;
    // In this order, so the server stops after the run's connections close and
    // before the service its handlers call goes.
    devserver::CrossPromoService service;
    nettest::LoopbackServer http;
    std::unique_ptr<CrossRun> run;
    CrossRun::TypeSetUp typeSetUp = RegisterCrossPromoWorld;

private:
    bool serverStarted_ = false;
};

}  // namespace reef::test
