/*
 * Takes a stage from the menu through the battle to the results panels and fills a StageReport on
 * the way. PlayStage has the menu player start the stage, then loops: run one frame, see whether
 * the game ended the battle itself, let the judge rule on the observed progress, and ask the bot
 * for input while the battle is still undecided. After the loop the finger is lifted, the final
 * figures are read and the menu player answers the results. Play repeats this for consecutive
 * stage numbers until the count is reached or a quit cuts the run short.
 */
#include "app/autoplay/AutoplayRunner.h"

#include <spdlog/fmt/fmt.h>

#include "app/autoplay/GameBattleView.h"
#include "engine/core/Log.h"
#include "src/game/GameManager.h"
#include "src/game/WaveManager.h"
#include "src/ui/BattlePanel.h"

namespace reef::autoplay {

// A stage the menu refused keeps the report's defaults, so it prints like a played loss: "stage=7
// stars=0 score=0 goal=0 bullets=0 result=lose".
std::string FormatStageLine(const StageReport& r) {
    return fmt::format("stage={} stars={} score={} goal={} bullets={} result={}", r.stage, r.stars, r.score,
                       r.goal, r.bullets, r.won ? "win" : "lose");
}

namespace {

// Fields whose source object does not exist keep the defaults of StageProgress.
StageProgress Observe(engine::World& world) {
    StageProgress p;
    if (GameManager* gm = world.FindObjectOfType<GameManager>(true)) {
        p.score = gm->NowScore();
        p.bullets = gm->BulletNumber();
        p.died = gm->gameState == GameState::Die;
    }
    if (WaveManager* wave = WaveManager::instance()) {
        p.goal = wave->sumAttack;
    }
    // The same threshold as GameBattleView::InBulletTime, so judge and bot agree on what is slow;
    // a scale of 0 counts as slow too.
    p.slowTime = world.time().timeScale < 0.99;
    return p;
}

}  // namespace

StageReport AutoplayRunner::PlayStage(int stage, double timeLimitSeconds) {
    StageReport report;
    report.stage = stage;
    report.end = StageEnd::None;
    MenuPlayer menu(world_, driver_);
    if (!menu.OpenMenu(menuScene_)) {
        report.refusal = MenuRefusal::NoMenu;
        engine::log::Error("autoplay: stage {} could not be started without the menu; counted as lost",
                           stage);
        return report;
    }
    report.refusal = menu.SelectStage(stage);
    // Play is pressed once the selection was accepted; otherwise the first refusal is the one
    // reported.
    if (report.refusal == MenuRefusal::None) {
        report.refusal = menu.PressPlay(stage);
    }
    if (report.refusal != MenuRefusal::None) {
        // A quit during the menu steps can look like a refusal; the flag makes Play discard the
        // report instead of printing a loss.
        report.interrupted = world_.quitRequested();
        return report;
    }
    if (GameManager* gm = world_.FindObjectOfType<GameManager>(); gm != nullptr && gm->nowWeapon) {
        report.weaponId = gm->nowWeapon->WeaponId();
    }
    engine::log::Info("autoplay: stage {} started from the menu in scene \"{}\" with gun {}", stage,
                      world_.scenes().activeSceneName(), report.weaponId);
    // View, bot and judge live for one stage: keys, avoided parts and counters start afresh, so
    // bot.stats() covers this stage alone.
    GameBattleView view(world_);
    BotTuning tuning;
    tuning.useSpecials = style_.specials;
    AutoplayBot bot(driver_, tuning);
    StageJudge judge(timeLimitSeconds);
    judge.SetGameDecides(world_.FindObjectOfType<BattlePanel>() != nullptr);
    const double dt = driver_.step();
    StageResult result = StageResult::Running;
    // The battle screen may end the battle itself (results at the third star, failure when out of bullets).
    GameState endedAs = GameState::Battle;
    while (result == StageResult::Running) {
        if (driver_.RunFrames(1) == 0) {
            // Nothing more is played or answered: the run ends here, the stage undecided.
            engine::log::Warning("autoplay: stage {} stopped by a quit request", stage);
            report.interrupted = true;
            return report;
        }
        ++report.frames;
        // Looked up again after each frame, so no pointer to the manager is kept across a frame
        // that may destroy it.
        GameManager* gm = world_.FindObjectOfType<GameManager>();
        if (gm != nullptr && (gm->gameState == GameState::Success || gm->gameState == GameState::Fail ||
                              gm->gameState == GameState::Menu)) {
            endedAs = gm->gameState;
            // Success alone is a win; Fail and a return to Menu both count as lost. This check
            // comes before the judge, so the game's own ending takes precedence in the same frame.
            result = endedAs == GameState::Success ? StageResult::Win : StageResult::Lose;
            // The time check stands before Revive so that nothing is clicked once time is up. The
            // judge is kept across a revival: failing at 100 s of 180 leaves 80 s, not a new three
            // minutes.
            if (endedAs == GameState::Fail && judge.elapsed() < timeLimitSeconds &&
                menu.Revive(style_.freeRevive, style_.adRevive)) {
                ++report.revives;
                engine::log::Info("autoplay: stage {} revived ({} so far)", stage, report.revives);
                endedAs = GameState::Battle;
                result = StageResult::Running;
                continue;
            }
            break;
        }
        if (menu.DismissSpeciesIntroductions()) {
            // Skipping the judge keeps these frames off its clock, though report.frames has
            // already counted them.
            continue;  // the battle stood still behind them
        }
        result = judge.Judge(Observe(world_), dt);
        if (result == StageResult::Running) {
            // The input decided here acts in the next RunFrames. Once the judge has ruled, the bot
            // is not asked again, so no new press starts after the end.
            bot.Think(view, dt, world_.time().unscaledTime);
        }
    }
    // Lift the finger where it cannot fire before the stage is closed.
    for (int i = 0; i < 3 && bot.fingerDown(); ++i) {
        // The lift is input like any other and needs a frame to take effect. Three rounds at most,
        // so a finger that stays down cannot hold up the run.
        bot.LiftSafely(view);
        driver_.RunFrames(1);
    }
    // Read after the lifting frames, so points that arrive during them still count, while win or
    // loss was settled by the loop.
    StageProgress last = Observe(world_);
    report.score = last.score;
    report.goal = last.goal;
    report.bullets = last.bullets;
    report.won = result == StageResult::Win;
    report.end = judge.end();
    if (endedAs == GameState::Fail && report.end == StageEnd::None) {
        report.end = StageEnd::OutOfBullets;  // the battle screen gave the battle up
    }
    report.bot = bot.stats();
    report.seconds = judge.elapsed();
    if (GameManager* gm = world_.FindObjectOfType<GameManager>(true)) {
        // The stars the battle screen lit.
        report.stars = gm->nowStar;
        // A stage the judge ended (death, time limit) is still in battle: close it as lost.
        if (gm->gameState == GameState::Battle) {
            // endedAs stays Battle here, so the log below names the judge's reason and not "by the
            // game".
            gm->gameState = report.won ? GameState::Success : GameState::Fail;
        }
    }
    engine::log::Info(
        "autoplay: stage {} ended ({}) after {} frames: {} presses, {} shots ({} at the head, {} hurt "
        "nothing), "
        "{} early lifts, {} aborts, {} targets dropped, {} capture and {} blast bullets, {} revives",
        stage,
        endedAs != GameState::Battle ? std::string("by the game: ") + GameStateName(endedAs)
                                     : std::string(StageEndName(report.end)),
        report.frames, report.bot.presses, report.bot.shots, report.bot.headShots, report.bot.hurtless,
        report.bot.earlyReleases, report.bot.aborts, report.bot.dropped, report.bot.captures,
        report.bot.blasts, report.revives);
    report.answer = menu.ReturnToMenu(stage, report.won, report.stars, style_.tripleReward);
    engine::log::Info("autoplay: stage {} answered: {}", stage, ResultsAnswerName(report.answer));
    if (report.answer == ResultsAnswer::Collected) {
        // The line tells what the results panel rated, which may differ from the battle's marks.
        if (std::optional<int> rated = MenuPlayer::RatedStars(stage)) {
            report.stars = *rated;
        }
    }
    return report;
}

// With count 3 and first 5 this plays stages 5, 6 and 7; a count of zero or less returns an empty
// list. An interrupted report is removed again, so the list holds the same stages as the printed
// lines.
std::vector<StageReport> AutoplayRunner::Play(int count, int first, std::FILE* out, double timeLimitSeconds) {
    std::vector<StageReport> reports;
    for (int i = 0; i < count; ++i) {
        reports.push_back(PlayStage(first + i, timeLimitSeconds));
        if (reports.back().interrupted) {
            engine::log::Info("autoplay: stage {} was cut short by the quit; not reported", first + i);
            reports.pop_back();
            break;
        }
        if (out != nullptr) {
            std::fprintf(out, "%s\n", FormatStageLine(reports.back()).c_str());
            // Flushed per stage, so a reader of the output sees each result at once and a later
            // crash does not lose it.
            std::fflush(out);
        }
        // Catches a quit that came after the stage was decided: its line is kept, but no further
        // stage starts.
        if (world_.quitRequested()) {
            break;
        }
    }
    return reports;
}

}  // namespace reef::autoplay
