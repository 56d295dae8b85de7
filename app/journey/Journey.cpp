/*
 * Plays a scripted journey through the running game from a JSON file and reports how its checks
 * went. Loading stores the list of steps; running hands them one by one to a dispatcher that turns
 * them into scheduled input, clicks, bot play, waits or pictures. The steps run the driver's
 * frames themselves, so that their input is played before the next step begins. A step that
 * returns false ends the journey, while a failed expectation is left to the report and the journey
 * goes on. The exit code is made from that shared report.
 */
#include "app/journey/Journey.h"

#include <algorithm>
#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/GameBattleView.h"
#include "app/autoplay/MenuPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/UiSystem.h"
#include "src/game/GameManager.h"
#include "src/ui/UIBase.h"
#include "src/ui/UIManager.h"

namespace reef::journey {

namespace fs = std::filesystem;

JourneyRunner::JourneyRunner(engine::World& world, engine::HeadlessDriver& driver, Picture picture,
                             fs::path pictures, std::FILE* out)
    : world_(world),
      driver_(driver),
      picture_(std::move(picture)),
      pictures_(std::move(pictures)),
      out_(out) {}

// Checks the shape of the whole file before storing anything, so a refused file leaves the runner
// as it was, and Step can rely on "do" being a string. The parser is told not to throw; bad JSON
// comes back as a discarded value. Messages count steps from 1.
bool JourneyRunner::Load(const fs::path& file) {
    auto text = engine::ReadFile(file);
    if (!text) {
        engine::log::Error("journey {} cannot be read", file.string());
        return false;
    }
    Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array()) {
        engine::log::Error("journey {}: expected {{\"name\": …, \"steps\": [ … ]}}", file.string());
        return false;
    }
    for (size_t i = 0; i < doc["steps"].size(); ++i) {
        const Json& step = doc["steps"][i];
        if (!step.is_object() || !step.contains("do") || !step["do"].is_string()) {
            engine::log::Error("journey {}: step {} needs a \"do\"", file.string(), i + 1);
            return false;
        }
    }
    name_ = doc.value("name", file.stem().string());
    steps_ = doc["steps"];
    return true;
}

void JourneyRunner::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        driver_.RunFrames(1);
    }
}

// The time limit is turned into frames and rounded up: 0.1 s with a step of 1/64 s is 6.4, so up
// to 7 frames run. The condition is tested before each frame and once after the last, so it gets
// one test even with a limit of 0. Success adds nothing to the report; running out of time is
// noted as a failed check.
bool JourneyRunner::WaitUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
    const int limit = static_cast<int>(std::ceil(seconds / driver_.step()));
    for (int i = 0; i < limit; ++i) {
        if (done()) {
            return true;
        }
        driver_.RunFrames(1);
    }
    if (done()) {
        return true;
    }
    Note("wait " + what, false, fmt::format("not so after {} s", seconds));
    return false;
}

engine::GameObject* JourneyRunner::Find(const std::string& nameOrPath) const {
    return world_.Find(nameOrPath);
}

// Each call counts as one check, passed or not, even when there is no output to print to. A
// failure prints as, for example, "journey=shop check=click Buy FAILED: the click did not land
// (see the log)", and the flush makes it appear at once.
void JourneyRunner::Note(const std::string& check, bool ok, const std::string& detail) {
    ++report_.checks;
    if (!ok) {
        ++report_.failed;
    }
    if (out_ != nullptr) {
        std::fprintf(out_, "journey=%s check=%s %s%s%s\n", name_.c_str(), check.c_str(), ok ? "ok" : "FAILED",
                     detail.empty() ? "" : ": ", detail.c_str());
        std::fflush(out_);
    }
}

bool JourneyRunner::Screenshot(const std::string& file) {
    // Returning true lets the same journey play on in a run that cannot draw.
    if (!picture_.save || !picture_.setDrawing) {
        engine::log::Warning("journey {}: no picture to save as {} (a run without a window)", name_, file);
        return true;
    }
    // Only the frames before a checkpoint are drawn; this one shows the state as it stands.
    picture_.setDrawing(true);
    driver_.RunFrames(1);
    picture_.setDrawing(false);
    std::error_code ec;
    fs::create_directories(pictures_, ec);
    if (!picture_.save(pictures_ / file)) {
        Note("screenshot " + file, false, "the picture could not be written");
        return false;
    }
    return true;
}

bool JourneyRunner::Play(const Json& step) {
    // The bot's finger plays the battle until the panel named comes up (or the battle ends).
    const std::string until = step.value("until", std::string(autoplay::MenuPlayer::kSuccessPanel));
    const double seconds = step.value("seconds", 180.0);
    autoplay::GameBattleView view(world_);
    autoplay::BotTuning tuning;
    // "hands": "pad" plays with a game controller's stick and trigger instead of the finger.
    tuning.padHands = step.value("hands", std::string("finger")) == "pad";
    autoplay::AutoplayBot bot(driver_, tuning);
    const int limit = static_cast<int>(std::ceil(seconds / driver_.step()));
    // Compares the name of the topmost panel only, so the wanted panel does not count while
    // another lies over it.
    auto topIs = [&] {
        UIBase* top = UIManager::Instance()->Top();
        return top != nullptr && top->gameObject()->name() == until;
    };
    for (int i = 0; i < limit && !topIs(); ++i) {
        driver_.RunFrames(1);
        GameManager* gm = world_.FindObjectOfType<GameManager>();
        // Outside a battle the frames still run but the bot stays idle, so a panel that comes up
        // some time after the battle is still seen. The manager is looked up each frame and may be
        // absent.
        if (gm != nullptr && gm->gameState == GameState::Battle) {
            bot.Think(view, driver_.step(), world_.time().unscaledTime);
        }
    }
    // The panel can come up while the bot still holds its finger down. Up to three frames are
    // given to lifting it, so that the press is not carried into the next steps, and the panel is
    // tested again afterwards.
    for (int i = 0; i < 3 && bot.fingerDown(); ++i) {
        bot.LiftSafely(view);
        driver_.RunFrames(1);
    }
    if (!topIs()) {
        Note("play until " + until, false, fmt::format("not there after {} s", seconds));
        return false;
    }
    return true;
}

bool JourneyRunner::Input(const Json& step) {
    // Script entries whose frames count from the next frame: the keyboard held, a pad plugged in,
    // its buttons and sticks.
    std::string error;
    auto entries = engine::ParseInputEntries(step.value("entries", Json::array()), "the input step", error);
    if (!entries || entries->empty()) {
        Note("input", false, entries ? "no entries" : error);
        return false;
    }
    // Entry frames are relative and shifted here: with frameCount at 100, entry frame 0 becomes
    // 101 and entry frame 30 becomes 131. The run below then takes 131 - 101 + 1 = 31 frames, so
    // the step returns after its last entry is due.
    const uint64_t next = world_.time().frameCount + 1;
    uint64_t last = next;
    for (engine::ScriptedInput& in : *entries) {
        in.frame += next;
        last = std::max(last, in.frame);
        driver_.Schedule(std::move(in));
    }
    Frames(static_cast<int>(last - next + 1));
    return true;
}

bool JourneyRunner::WasteBullets(const Json& step) {
    // Down at the sand, where no creature swims, every bullet fired until the gun is empty.
    const glm::vec2 screen(static_cast<float>(world_.screen().width),
                           static_cast<float>(world_.screen().height));
    const glm::vec2 grip(screen.x * 0.5f, screen.y * 0.75f);
    driver_.Press(grip);
    // Drags in 20 steps of 2% of the screen height, one per frame, from 75% down to 35%; on a
    // screen 1000 high that is y 750 to 350. The release uses the same end point, 0.75 - 0.4, so
    // it adds no jump.
    for (int i = 1; i <= 20; ++i) {
        driver_.Move(grip - glm::vec2(0.0f, static_cast<float>(i) * screen.y * 0.02f));
        Frames(1);
    }
    driver_.Release(grip - glm::vec2(0.0f, screen.y * 0.4f));
    Frames(10);
    const double seconds = step.value("seconds", 120.0);
    // "seconds" sets the number of shots, one for each whole second: the default allows 120. A
    // shot takes 35 frames held and 15 released, 50 in all.
    const int shots = static_cast<int>(seconds / 1.0);
    const glm::vec2 fire(screen.x * 0.5f, screen.y * 0.6f);
    for (int i = 0; i < shots; ++i) {
        GameManager* gm = world_.FindObjectOfType<GameManager>();
        // Tested before each shot, so firing ends with the last bullet or with the battle. The
        // step succeeds even if bullets are left when the shots run out.
        if (gm == nullptr || gm->gameState != GameState::Battle || gm->bulletNumber < 1) {
            break;
        }
        driver_.Press(fire);
        Frames(35);
        driver_.Release(fire);
        Frames(15);
    }
    return true;
}

// Runs one step, chosen by its "do" word. False means the journey cannot go on, and the branch
// that gives up has noted why. The index counts from 0 and serves for messages and default picture
// names.
bool JourneyRunner::Step(const Json& step, size_t index) {
    const std::string what = step["do"].get<std::string>();
    auto number = [&](const char* key, double fallback) { return step.value(key, fallback); };
    if (what == "wait") {
        if (step.contains("frames")) {
            Frames(step["frames"].get<int>());
        } else {
            // "frames" wins over "seconds" when both are given. Seconds are rounded to the nearest
            // frame here, not up as in WaitUntil: 0.1 s with a step of 1/64 s runs 6 frames.
            Frames(static_cast<int>(std::lround(number("seconds", 1.0) / driver_.step())));
        }
        return true;
    }
    if (what == "click") {
        const std::string target = step.value("target", std::string());
        driver_.RunFrames(1);  // the layout of the frame before, as a player saw it
        if (!engine::ClickWidget(world_, target)) {
            Note("click " + target, false, "the click did not land (see the log)");
            return false;
        }
        driver_.RunFrames(1);
        return true;
    }
    if (what == "press" || what == "move" || what == "release") {
        const glm::vec2 at(static_cast<float>(number("x", 0)), static_cast<float>(number("y", 0)));
        const int button = step.value("button", 0);
        // The test above lets three words through, so the last case can only be "release". Each
        // takes one frame, and a drag is written as separate press, move and release steps.
        const auto action = what == "press"  ? engine::PointerAction::Press
                            : what == "move" ? engine::PointerAction::Move
                                             : engine::PointerAction::Release;
        driver_.Schedule({world_.time().frameCount + 1, action, at, {}, {}, button});
        driver_.RunFrames(1);
        return true;
    }
    if (what == "key") {
        const std::string key = step.value("key", std::string());
        const uint64_t next = world_.time().frameCount + 1;
        // Down and up need a frame each: with frameCount at 100, the key goes down in 101 and up
        // in 102, and the two frames run below cover both.
        driver_.Schedule({next, engine::PointerAction::Key, {}, key, {}});
        driver_.Schedule({next + 1, engine::PointerAction::KeyUp, {}, key, {}});
        driver_.RunFrames(2);
        return true;
    }
    if (what == "input") {
        return Input(step);
    }
    if (what == "waitFor") {
        const std::string target = step.value("target", std::string());
        // The target is looked up again on each test, so it may be created while the step waits.
        return WaitUntil([&] { return Visible(Find(target)); }, number("seconds", 10), target);
    }
    if (what == "selectStage") {
        autoplay::MenuPlayer menu(world_, driver_);
        const int stage = step.value("stage", 1);
        if (menu.SelectStage(stage) != autoplay::MenuRefusal::None) {
            Note(fmt::format("select stage {}", stage), false, "the stage list did not come to it");
            return false;
        }
        return true;
    }
    if (what == "play") {
        return Play(step);
    }
    if (what == "wasteBullets") {
        return WasteBullets(step);
    }
    if (what == "remember") {
        const std::string target = step.value("target", std::string());
        engine::GameObject* go = Find(target);
        auto* rt = go != nullptr ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
        if (rt == nullptr) {
            Note("remember " + target, false, "no such widget");
            return false;
        }
        // The layout is brought up to date first, so that the stored rectangle reflects changes
        // made since the last one. Remembering under a name already used replaces the older
        // rectangle.
        world_.Service<engine::UiSystem>().UpdateLayout();
        remembered_[step.value("as", target)] = rt->screenRect();
        return true;
    }
    if (what == "screenshot") {
        // Without a "file", the picture is named after the step's place counted from 1: index 4
        // gives "05.png". Adding a step earlier in the journey shifts these names.
        return Screenshot(step.value("file", fmt::format("{:02}.png", index + 1)));
    }
    if (what == "expect") {
        Check(step);
        return true;  // a failed check is reported; the journey goes on to show what follows
    }
    engine::log::Error("journey {}: step {} does not know \"{}\"", name_, index + 1, what);
    Note("step " + what, false, "unknown step");
    return false;
}

// Drawing is off between pictures and is switched on again on both ways out, whether the journey
// stops early or ends. "completed" becomes true only when no step returned false, even if checks
// failed on the way.
journey::Report JourneyRunner::Run() {
    if (picture_.setDrawing) {
        picture_.setDrawing(false);
    }
    report_ = {};
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (!Step(steps_[i], i)) {
            engine::log::Error("journey {}: stopped at step {} ({})", name_, i + 1, steps_[i].dump());
            if (picture_.setDrawing) {
                picture_.setDrawing(true);
            }
            return report_;
        }
    }
    report_.completed = true;
    if (picture_.setDrawing) {
        picture_.setDrawing(true);
    }
    return report_;
}

// Gives 2 when the file cannot be used, in which case nothing is played and no summary is printed.
int RunJourney(engine::World& world, engine::HeadlessDriver& driver, Picture picture, const fs::path& file,
               const fs::path& pictures, std::FILE* out) {
    JourneyRunner runner(world, driver, std::move(picture), pictures, out);
    if (!runner.Load(file)) {
        return 2;
    }
    const journey::Report report = runner.Run();
    if (out != nullptr) {
        std::fprintf(out, "journey=%s checks=%d failed=%d completed=%s\n", file.stem().string().c_str(),
                     report.checks, report.failed, report.completed ? "yes" : "no");
    }
    // Both conditions are needed for 0: a journey that reached its end with one failed check gives
    // 4, and so does one that stopped early.
    return report.failed == 0 && report.completed ? 0 : 4;
}

}  // namespace reef::journey
