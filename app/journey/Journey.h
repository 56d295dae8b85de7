#pragma once
// A player's journey through the game, played in the real game from a file of
// steps and checked at its checkpoints: what a player does (clicks by widget
// name, presses and drags, keys, the bot's finger for a battle) and what the
// player must see then (read from the widgets' state, and from the picture
// where only the picture can tell). Each checkpoint may save the picture, so a
// journey turned into a contact sheet is what we look at before calling a
// screen done. The format is in app/journey/README.md.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/ui/RectTransform.h"

namespace reef::journey {

// What the runner needs of the picture: draw the next frames or not, save the last one
// drawn, read its pixels (RGBA rows from the top). Empty functions: a run without pictures.
struct Picture {
    std::function<void(bool)> setDrawing;
    std::function<bool(const std::filesystem::path&)> save;
    std::function<bool(std::vector<uint8_t>& rgba, int& width, int& height)> read;
};

struct Report {
    int checks = 0;
    int failed = 0;
    bool completed = false;  // every step ran (none stopped the journey)
};

class JourneyRunner {
public:
    JourneyRunner(engine::World& world, engine::HeadlessDriver& driver, Picture picture,
                  std::filesystem::path pictures, std::FILE* out);

    // False (logged with the step at fault) when the file cannot be used.
    bool Load(const std::filesystem::path& file);
    // Plays the steps in order; one line per check ("journey=… check=… ok|FAILED: …").
    journey::Report Run();

private:
    using Json = engine::Json;
    bool Step(const Json& step, size_t index);
    bool Check(const Json& step);
    void Frames(int count);
    bool WaitUntil(const std::function<bool()>& done, double seconds, const std::string& what);
    bool Play(const Json& step);
    bool WasteBullets(const Json& step);
    bool Input(const Json& step);
    bool Screenshot(const std::string& file);
    void Note(const std::string& check, bool ok, const std::string& detail);
    engine::GameObject* Find(const std::string& nameOrPath) const;
    // Shown to the player: active, and not shrunk to nothing (a closed panel stays active).
    static bool Visible(engine::GameObject* go);

    // The checks a step may name (JourneyChecks.cpp); each says what it saw.
    bool CheckActive(const Json& step, std::string& detail);
    bool CheckText(const Json& step, std::string& detail);
    bool CheckTop(const Json& step, std::string& detail);
    bool CheckSamePlace(const Json& step, std::string& detail);
    bool CheckSizeOnScreen(const Json& step, std::string& detail);
    bool CheckColour(const Json& step, std::string& detail);
    bool CheckCaption(const Json& step, std::string& detail);
    bool CheckInsideScreen(const Json& step, std::string& detail);
    bool CheckStarsShownEqualStored(std::string& detail);
    bool CheckMusic(const Json& step, std::string& detail);
    bool CheckStageListStars(const Json& step, std::string& detail);
    bool CheckAiming(const Json& step, std::string& detail);
    bool CheckMoney(const Json& step, std::string& detail);
    bool CheckWeapon(const Json& step, std::string& detail);
    bool CheckNightVision(const Json& step, std::string& detail);
    bool CheckFishDrawnInNightVision(std::string& detail);
    bool CheckNothingUnderAimPoint(std::string& detail);
    bool CheckFocus(const Json& step, std::string& detail);

    // How much brighter than the middle of the view a creature must be in night vision (0..255).
    static constexpr float kNightVisionContrast = 80.0f;
    // Or this many times as bright: a fish against the brighter water far off stands out less in levels.
    static constexpr float kNightVisionRatio = 1.35f;
    // A ring this much brighter than the view's median is lit seabed, not open water.
    static constexpr float kLitSeabed = 20.0f;

    engine::World& world_;
    engine::HeadlessDriver& driver_;
    Picture picture_;
    std::filesystem::path pictures_;
    std::FILE* out_;
    std::string name_ = "journey";
    Json steps_;
    std::map<std::string, engine::UiRect> remembered_;
    journey::Report report_;
};

// Loads the journey and plays it; 0 when every check passed, 4 when one failed or a step
// could not run, 2 when the file is unusable.
int RunJourney(engine::World& world, engine::HeadlessDriver& driver, Picture picture,
               const std::filesystem::path& file, const std::filesystem::path& pictures, std::FILE* out);

}  // namespace reef::journey
