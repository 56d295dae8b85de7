#include "src/replay/ReplayRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/platform/InputFeed.h"
#include "src/game/GameManager.h"
#include "src/save/SaveCodec.h"
#include "src/save/SaveData.h"

namespace reef {

ReplayRecorder& ReplayRecorder::Of(engine::World& world) {
    if (ReplayRecorder* found = Find(world)) {
        return *found;
    }
    engine::GameObject* host = world.CreateGameObject("ReplayRecorder");
    world.DontDestroyOnLoad(host);
    return *host->AddComponent<ReplayRecorder>();
}

ReplayRecorder* ReplayRecorder::Find(engine::World& world) {
    return world.FindObjectOfType<ReplayRecorder>(true);
}

void ReplayRecorder::Expect(StageReplay replay) {
    expected_ = std::move(replay);
    outcome_.reset();
}

uint32_t ReplayRecorder::NextSeed() {
    if (expected_) {
        return expected_->seed;
    }
    // Any seed will do; drawn from the running source, so a seeded run records the same ones.
    return static_cast<uint32_t>(world().random().Range(1, 0x7fffffff));
}

void ReplayRecorder::Begin(int stage, uint32_t seed, ReplayStart start,
                           std::optional<std::string> saveAtStart) {
    if (active_) {
        // A battle that never ended (its scene gave way to this one): kept as left.
        Finish(down_ ? "lose" : "left");
    }
    active_ = true;
    down_ = false;
    startFrame_ = world().time().frameCount;
    engine::InputFeed& feed = world().Service<engine::InputFeed>();
    if (expected_) {
        playing_ = true;
        current_ = std::move(*expected_);
        expected_.reset();
        // The input as it stood when the battle began, then the rest at their frames.
        feed.HoldLive(true);
        feed.ResetState();
        for (engine::ScriptedInput in : current_.input) {
            if (in.frame == 0) {
                feed.Apply(in);
            } else {
                in.frame += startFrame_;
                feed.Schedule(std::move(in));
            }
        }
        // The same input does the same only under the same options (toggle-to-aim, the sticks).
        if (auto* env = world().FindService<engine::Environment>()) {
            for (const auto& [key, value] : current_.settings.items()) {
                env->settings.Set(key, value);
            }
        }
        engine::log::Info("replay: stage {} plays back from seed {}", stage, seed);
        return;
    }
    playing_ = false;
    current_ = {};
    current_.build = std::string(ReplayBuild());
    current_.stage = stage;
    current_.start = start;
    current_.seed = seed;
    current_.save = saveAtStart ? std::move(*saveAtStart) : SaveCodec::ToText(SaveData::Instance());
    if (const auto* env = world().FindService<engine::Environment>()) {
        for (const char* key : kInputSettings) {
            if (const auto it = env->settings.values().find(key); it != env->settings.values().end()) {
                current_.settings[key] = *it;
            }
        }
    }
    current_.input = feed.StateAsInputs();
    listener_ = feed.AddRecorder([this](const engine::ScriptedInput& in) {
        if (!active_ || in.action == engine::PointerAction::Screenshot) {
            return;
        }
        engine::ScriptedInput kept = in;
        kept.frame = in.frame > startFrame_ ? in.frame - startFrame_ : 0;
        current_.input.push_back(std::move(kept));
    });
}

void ReplayRecorder::LateUpdate() {
    if (!active_) {
        return;
    }
    GameManager* gm = world().FindObjectOfType<GameManager>();
    const GameState state = gm != nullptr ? gm->gameState : GameState::None;
    if (state == GameState::Battle) {
        // Back from the revive question: the battle goes on.
        down_ = false;
    } else if (state == GameState::Fail) {
        // Out of bullets: a revive may still bring the battle back, so it is not over yet. Should
        // the player give up, the stage ends as it stands now, before the scene is taken away.
        down_ = true;
        downEnd_ = TakeDigest(world());
    } else if (state == GameState::Success) {
        Finish("win");
    } else if (state == GameState::Die) {
        // Caught by a creature: no revive for that.
        Finish("lose");
    } else {
        // The scene went, or the game left the battle: given up at the revive question, or left.
        Finish(down_ ? "lose" : "left");
    }
}

void ReplayRecorder::StopListening() {
    if (listener_ != 0) {
        world().Service<engine::InputFeed>().RemoveRecorder(listener_);
        listener_ = 0;
    }
}

void ReplayRecorder::Finish(const std::string& result) {
    active_ = false;
    StopListening();
    StageDigest end = result == "lose" && down_ ? downEnd_ : TakeDigest(world());
    down_ = false;
    end.frames -= startFrame_;
    if (playing_) {
        playing_ = false;
        engine::InputFeed& feed = world().Service<engine::InputFeed>();
        feed.ClearScheduled();
        feed.HoldLive(false);
        const bool same = end == current_.end && result == current_.result;
        outcome_ = Outcome{end, result, same};
        if (same) {
            engine::log::Info("replay: stage {} ended as recorded ({}, {})", current_.stage, result,
                              FormatDigest(end));
        } else {
            engine::log::Error("replay: stage {} ended otherwise than recorded: {} {}, recorded {} {}",
                               current_.stage, result, FormatDigest(end), current_.result,
                               FormatDigest(current_.end));
        }
        return;
    }
    current_.end = end;
    current_.result = result;
    const auto* env = world().FindService<engine::Environment>();
    if (env == nullptr || env->paths.persistentData.empty()) {
        return;
    }
    if (auto kept = KeepReplay(ReplayFolder(env->paths.persistentData), current_)) {
        lastKept_ = *kept;
        engine::log::Info("replay of stage {} kept as {}", current_.stage, kept->string());
    }
}

void ReplayRecorder::OnDestroy() {
    StopListening();
    if (playing_) {
        world().Service<engine::InputFeed>().HoldLive(false);
    }
}

}  // namespace reef
