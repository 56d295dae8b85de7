/*
 * Turns the configuration text into an SdkConfig, all or nothing. The text is parsed within size
 * limits and must hold an object at its root; its values are then copied into fresh local sections
 * through a Reader, which checks types and remembers the first problem. Reading goes on after a
 * problem, and the outcome is decided once at the end: a failure is logged and the caller's struct
 * stays untouched, otherwise the four sections are moved into it together.
 */
#include "src/data/SdkConfig.h"

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"

namespace reef {

namespace {

using nlohmann::json;

// Collects the values while checking their types; the first problem wins and
// names the key, never the value (which may be an identifier).
class Reader {
public:
    // The file name is kept just to open the problem message.
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // An empty problem_ stands for "no failure so far", so a message passed to Fail must not be
    // empty; the file prefix sees to that.
    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    void Fail(std::string what) {
        if (problem_.empty()) {
            problem_ = fmt::format("{}: {}", file_, what);
        }
    }

    // A text value; `required` keys that are absent are a failure, others read as empty.
    std::string Text(const json& object, const char* key, const std::string& path, bool required) {
        // key is what the object is searched for; path is the full dotted place, such as
        // "libs.max.sdk_key", used in messages.
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) {
                Fail(fmt::format("\"{}\" is missing", path));
            } else {
                // An absent optional key is noted but does not fail the read.
                missing_.push_back(path);
            }
            return {};
        }
        // Presence is settled by now, so a JSON null under the key counts as a wrong type and
        // fails, even for an optional key.
        if (!it->is_string()) {
            Fail(fmt::format("\"{}\" should be text but is {}", path, it->type_name()));
            return {};
        }
        return it->get<std::string>();
    }

    // The object under `key`, or null when absent (a failure when present but not an object).
    const json* Section(const json& object, const char* key, const std::string& path) {
        // Null comes back both for an absent section and for one of the wrong type; callers skip
        // it either way, and failed() tells the two apart.
        auto it = object.find(key);
        if (it == object.end()) {
            return nullptr;
        }
        if (!it->is_object()) {
            Fail(fmt::format("\"{}\" should be an object but is {}", path, it->type_name()));
            return nullptr;
        }
        // Points into the parsed document, so it is valid only while that document lives and is
        // not changed.
        return &*it;
    }

    // Optional keys that were absent, for one warning line.
    const std::vector<std::string>& missing() const { return missing_; }

private:
    std::string file_;
    std::string problem_;
    std::vector<std::string> missing_;
};

}  // namespace

bool ReadSdkConfig(std::string_view text, const std::string& where, SdkConfig& out) {
    engine::JsonError error;
    std::optional<json> parsed =
        engine::ParseJsonBounded<json>(text, where, engine::JsonLimits::Record(), error);
    if (!parsed) {
        // The reader's message names the place, never the text (which holds identifiers).
        engine::log::Error("ConfigManager: {}; the SDK sections stay off", error.message);
        return false;
    }
    const json& document = *parsed;
    if (!document.is_object()) {
        engine::log::Error(
            "ConfigManager: {} should hold a JSON object but holds {}; the SDK sections stay off", where,
            document.type_name());
        return false;
    }

    // From here on everything goes into locals, because a problem may turn up after several
    // sections have been read.
    Reader read(where);
    ConfigBasic newBasic;
    ConfigAdjust newAdjust;
    ConfigIronsrc newIronsrc;
    ConfigMax newMax;
    newBasic.Version = read.Text(document, "version", "version", false);
    newBasic.BIName = read.Text(document, "bi_name", "bi_name", false);
    newBasic.Platform = read.Text(document, "platform", "platform", false);
    newBasic.GameName = read.Text(document, "game_name", "game_name", false);
    newBasic.PackageName = read.Text(document, "package_name", "package_name", false);
    if (const json* libs = read.Section(document, "libs", "libs")) {
        if (const json* section = read.Section(*libs, "adjust", "libs.adjust")) {
            // Vaild records that the section is present. It is set before the keys are read, which
            // does no harm: a missing app_id fails the whole read and discards newAdjust.
            newAdjust.Vaild = true;
            newAdjust.AppID = read.Text(*section, "app_id", "libs.adjust.app_id", true);
            if (const json* events = read.Section(*section, "events", "libs.adjust.events")) {
                for (const auto& [name, token] : events->items()) {
                    if (!token.is_string()) {
                        read.Fail(fmt::format("\"libs.adjust.events.{}\" should be text but is {}", name,
                                              token.type_name()));
                        // Only the first problem is kept, so looking at further events would add
                        // nothing to the message.
                        break;
                    }
                    newAdjust.events[name] = token.get<std::string>();
                }
            }
        }
        if (const json* section = read.Section(*libs, "ironsrc", "libs.ironsrc")) {
            newIronsrc.Vaild = true;
            newIronsrc.AppID = read.Text(*section, "app_id", "libs.ironsrc.app_id", true);
        }
        if (const json* section = read.Section(*libs, "max", "libs.max")) {
            newMax.Vaild = true;
            newMax.SdkKey = read.Text(*section, "sdk_key", "libs.max.sdk_key", true);
            newMax.InterstitialAdUnitId =
                read.Text(*section, "interstitial_ad_unit_id", "libs.max.interstitial_ad_unit_id", true);
            newMax.RewardedAdUnitId =
                read.Text(*section, "rewarded_ad_unit_id", "libs.max.rewarded_ad_unit_id", true);
        }
    }
    // Held back when the read failed, so the log does not say that keys "read as empty" for a
    // configuration that is being refused.
    if (!read.failed() && !read.missing().empty()) {
        engine::log::Warning("ConfigManager: {} has no {}; they read as empty", where,
                             fmt::join(read.missing(), ", "));
    }
    if (read.failed()) {
        engine::log::Error("ConfigManager: {}; the SDK sections stay off", read.problem());
        return false;
    }
    // Replaces the whole struct. A section absent from this text ends with Vaild false and empty
    // strings, even if out held one from an earlier read.
    out = {std::move(newBasic), std::move(newAdjust), std::move(newIronsrc), std::move(newMax)};
    return true;
}

}  // namespace reef
