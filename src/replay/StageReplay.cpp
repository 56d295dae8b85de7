/*
 * Turns a replay into JSON text and back, and keeps the files in a folder under numbered names.
 * Writing goes from KeepReplay through ReplayToText to an atomic save, then prunes old files;
 * reading goes from ReadReplay through ReplayFromText, which returns a replay only once its checks
 * have passed. The number in the file name is what tells age: it decides the next name, the
 * listing order and which files are removed, so renaming a file changes its place.
 */
#include "src/replay/StageReplay.h"

#include <algorithm>
#include <charconv>

#include <spdlog/fmt/fmt.h>
#include <nlohmann/json.hpp>

#include "ReplayBuildId.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "src/save/SaveFile.h"

namespace reef {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr std::string_view kPrefix = "replay-";
// How the "start" field names ReplayStart.
constexpr const char* kStartedFromMenu = "menu";
constexpr const char* kStartedAtStage = "stage";
constexpr std::string_view kSuffix = ".json";

// The sequence number in "replay-000042-stage3.json", or nothing for another file.
std::optional<uint64_t> SequenceOf(const fs::path& file) {
    const std::string name = file.filename().string();
    // The length test comes first so that the suffix comparison cannot start before the name does.
    // It also asks for at least one character in between: "replay-.json" is exactly 12 long and is
    // refused.
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
        return std::nullopt;
    }
    uint64_t n = 0;
    const char* begin = name.data() + kPrefix.size();
    const char* end = name.data() + name.size();
    auto [at, ec] = std::from_chars(begin, end, n);
    // Reading `*at` stays inside the name because the suffix has been matched, so the digits stop
    // before the end. "replay-000042-stage3.json" stops at '-' and gives 42; "replay-42.json"
    // stops at '.' and is passed over, as is a number too large for 64 bits.
    if (ec != std::errc() || at == begin || *at != '-') {
        return std::nullopt;
    }
    return n;
}

std::vector<std::pair<uint64_t, fs::path>> Numbered(const fs::path& folder) {
    std::vector<std::pair<uint64_t, fs::path>> out;
    std::error_code ec;
    // With the error code given, a folder that does not exist yields an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (auto n = SequenceOf(entry.path()); n && entry.is_regular_file(ec)) {
            out.emplace_back(*n, entry.path());
        }
    }
    // Pairs sort by number before path, so 1000000 comes after 999999, which plain name order
    // would reverse.
    std::sort(out.begin(), out.end());
    return out;
}

// False covers both a missing key and a value of the wrong type, so callers report the two alike.
template <typename T>
bool Member(const nlohmann::json& doc, const char* key, T& out) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        return false;
    }
    try {
        out = it->get<T>();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

}  // namespace

std::string_view ReplayBuild() {
    return REEF_BUILD_ID;
}

std::string ReplayToText(const StageReplay& r) {
    Json input = Json::array();
    for (const engine::ScriptedInput& in : r.input) {
        input.push_back(engine::InputEntryJson(in));
    }
    // The hash is written as 16 hex digits in a string (255 becomes "00000000000000ff"), since
    // JSON tools that hold numbers as doubles would round large 64-bit values. ReplayFromText
    // reads it back in base 16.
    Json doc = {{"format", StageReplay::kFormat},
                {"build", r.build},
                {"stage", r.stage},
                {"start", r.start == ReplayStart::Stage ? kStartedAtStage : kStartedFromMenu},
                {"seed", r.seed},
                {"result", r.result},
                {"end",
                 {{"frames", r.end.frames},
                  {"score", r.end.score},
                  {"bullets", r.end.bullets},
                  {"creatures", r.end.creatures},
                  {"hash", fmt::format("{:016x}", r.end.positionsHash)}}},
                {"save", r.save},
                {"settings", r.settings},
                {"input", input}};
    return doc.dump(1);
}

std::optional<StageReplay> ReplayFromText(std::string_view text, const std::string& where,
                                          std::string& error) {
    // The `false` turns exceptions off: broken text comes back as a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = fmt::format("{} is not a replay (not a JSON object)", where);
        return std::nullopt;
    }
    int format = 0;
    if (!Member(doc, "format", format)) {
        error = fmt::format("{} is not a replay (no \"format\")", where);
        return std::nullopt;
    }
    // Format and build are checked before the remaining fields, so a file from elsewhere is
    // refused for that reason and not for a field it lacks.
    if (format != StageReplay::kFormat) {
        error = fmt::format("{} is a replay of format {}; this game plays format {}", where, format,
                            StageReplay::kFormat);
        return std::nullopt;
    }
    StageReplay r;
    if (!Member(doc, "build", r.build)) {
        error = fmt::format("{} names no \"build\"", where);
        return std::nullopt;
    }
    if (r.build != ReplayBuild()) {
        error = fmt::format(
            "{} was recorded by build {}, and this is build {}: the stage may play differently now, so the "
            "replay is refused",
            where, r.build, ReplayBuild());
        return std::nullopt;
    }
    // `doc` is const, and indexing a const object by a missing key is undefined, hence the
    // `contains` test first.
    const nlohmann::json* end = doc.contains("end") && doc["end"].is_object() ? &doc["end"] : nullptr;
    std::string hash;
    if (!Member(doc, "stage", r.stage) || r.stage < 1 || !Member(doc, "seed", r.seed) ||
        !Member(doc, "save", r.save) || !Member(doc, "result", r.result) || end == nullptr ||
        !Member(*end, "frames", r.end.frames) || !Member(*end, "score", r.end.score) ||
        !Member(*end, "bullets", r.end.bullets) || !Member(*end, "creatures", r.end.creatures) ||
        !Member(*end, "hash", hash)) {
        error = fmt::format(
            "{} needs a \"stage\" from 1, a \"seed\", the \"save\" text, a \"result\" and an \"end\" digest "
            "(frames, score, bullets, creatures, hash)",
            where);
        return std::nullopt;
    }
    std::string start;
    if (!Member(doc, "start", start) || (start != kStartedFromMenu && start != kStartedAtStage)) {
        error = fmt::format("{} needs a \"start\" of \"{}\" or \"{}\" (how the battle was started)", where,
                            kStartedFromMenu, kStartedAtStage);
        return std::nullopt;
    }
    r.start = start == kStartedAtStage ? ReplayStart::Stage : ReplayStart::Menu;
    auto [at, ec] = std::from_chars(hash.data(), hash.data() + hash.size(), r.end.positionsHash, 16);
    // The parse must also reach the end of the string: "12xz" would otherwise pass as 0x12. An
    // empty string, or a value over 64 bits, fails through `ec`.
    if (ec != std::errc() || at != hash.data() + hash.size()) {
        error = fmt::format("{}: the end digest's hash \"{}\" is not a hexadecimal number", where, hash);
        return std::nullopt;
    }
    // Settings may be absent; `r.settings` then stays an empty object.
    if (const auto it = doc.find("settings"); it != doc.end()) {
        if (!it->is_object()) {
            error = fmt::format("{}: \"settings\" is not an object", where);
            return std::nullopt;
        }
        r.settings = *it;
    }
    if (!doc.contains("input")) {
        error = fmt::format("{} holds no \"input\"", where);
        return std::nullopt;
    }
    auto input = engine::ParseInputEntries(doc["input"], where + " input", error);
    if (!input) {
        return std::nullopt;
    }
    r.input = std::move(*input);
    return r;
}

std::optional<StageReplay> ReadReplay(const fs::path& file, std::string& error) {
    auto text = engine::ReadFile(file);
    if (!text) {
        error = fmt::format("replay {} cannot be read", file.string());
        return std::nullopt;
    }
    return ReplayFromText(*text, "replay " + file.string(), error);
}

fs::path ReplayFolder(const fs::path& dataDir) {
    return dataDir / "replays";
}

std::vector<fs::path> KeptReplays(const fs::path& folder) {
    std::vector<fs::path> out;
    for (auto& [n, path] : Numbered(folder)) {
        out.push_back(std::move(path));
    }
    return out;
}

std::optional<fs::path> KeepReplay(const fs::path& folder, const StageReplay& replay) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const auto kept = Numbered(folder);
    // One past the highest number, not the file count: with 22 to 41 kept, the next is 42, and
    // numbers below it are not used again.
    const uint64_t next = kept.empty() ? 1 : kept.back().first + 1;
    const fs::path file = folder / fmt::format("{}{:06}-stage{}{}", kPrefix, next, replay.stage, kSuffix);
    std::string error;
    if (!SaveFile::WriteAtomically(file, ReplayToText(replay), error)) {
        engine::log::Error("replay of stage {} not kept: {}", replay.stage, error);
        return std::nullopt;
    }
    // The newest kKept stay, the one just written among them.
    const auto all = Numbered(folder);
    // Adding on the left avoids unsigned wrap-around when fewer than kKept files exist. With 21
    // files only index 0, the oldest, goes; with 20 none do. A file that cannot be removed is
    // listed again, and tried again, at the next keep.
    for (size_t i = 0; i + StageReplay::kKept < all.size(); ++i) {
        fs::remove(all[i].second, ec);
        if (ec) {
            engine::log::Warning("old replay {} cannot be removed ({})", all[i].second.string(),
                                 ec.message());
        }
    }
    return file;
}

}  // namespace reef
