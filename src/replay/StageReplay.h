#pragma once
// A stage as it was played, kept so it can be played again: the stage, the
// seed of the random source at its start, the save record it started from,
// and the input from its first frame to its end, in the input-script format
// (engine/platform/InputScript.h), frames counted from the battle's start.
// The digest it ended in lets a playback prove it ended the same. A replay
// holds the build that recorded it: another build may play the same input
// differently, so it refuses the file rather than play it wrong.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/InputScript.h"
#include "src/replay/StageDigest.h"

namespace reef {

// How the battle was started: from the menu's stage panel, or straight into the stage
// (--stage), without the menu; a playback starts it the same way.
enum class ReplayStart { Menu, Stage };

struct StageReplay {
    // 2: a battle runs on through its revives, and says how it was started.
    static constexpr int kFormat = 2;
    // How many replays the data folder keeps; the oldest go first.
    static constexpr size_t kKept = 20;

    std::string build;
    int stage = 0;
    ReplayStart start = ReplayStart::Menu;
    uint32_t seed = 0;
    std::string save;  // the save record's text as the battle started
    // The settings that change what the same input does (kInputSettings), as they stood when
    // the battle began: a playback plays under them. An object; empty in older files.
    nlohmann::json settings = nlohmann::json::object();
    std::vector<engine::ScriptedInput> input;
    StageDigest end;     // frames counted from the start
    std::string result;  // "win", "lose" or "left"
};

// The settings a replay keeps, each read afresh every frame: toggle-to-aim, the game
// controller's dead zone and look speed.
inline constexpr std::array<const char*, 3> kInputSettings{"toggleAim", "padDeadZone", "padLookSpeed"};

// The build this game is, as replays name it.
std::string_view ReplayBuild();

std::string ReplayToText(const StageReplay& replay);
// A replay this build can play, or nothing with the reason in `error` (the file, and what is
// wrong with it: not a replay, a bad field, another format, another build).
std::optional<StageReplay> ReplayFromText(std::string_view text, const std::string& where,
                                          std::string& error);
std::optional<StageReplay> ReadReplay(const std::filesystem::path& file, std::string& error);

// The folder under the data folder replays are kept in.
std::filesystem::path ReplayFolder(const std::filesystem::path& dataDir);
// Writes a replay as the newest in `folder` and removes all but the newest kKept; the file
// written, or nothing (logged).
std::optional<std::filesystem::path> KeepReplay(const std::filesystem::path& folder,
                                                const StageReplay& replay);
// The replays in `folder`, oldest first.
std::vector<std::filesystem::path> KeptReplays(const std::filesystem::path& folder);

}  // namespace reef
