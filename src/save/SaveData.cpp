/*
 * Owns the one loaded save record of the process and decides where it comes from. Instance returns
 * it, or loads it through SaveFile, LegacyCipher when the text is not plain, and SaveCodec; when
 * that yields nothing, it builds a first-start record. Adopt and ResetInstance are where the
 * global record is replaced or dropped, and both raise the generation. A file that could be
 * neither used as it was nor preserved sets a protection flag, which stays until ResetInstance.
 */
#include "src/save/SaveData.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Environment.h"
#include "src/save/GameDefines.h"
#include "src/save/LegacyCipher.h"
#include "src/save/SaveCodec.h"
#include "src/save/SaveFile.h"

namespace reef {

namespace fs = std::filesystem;

namespace {

// References handed out by Instance point into this object and dangle once Adopt or ResetInstance
// runs; a holder can compare generation() to notice.
std::unique_ptr<SaveData> g_instance;
uint64_t g_generation = 0;
// Set when a bad save file could not be moved aside: writing would destroy it.
bool g_fileProtected = false;

constexpr const char* kLegacyKeySetting = "saveLegacyKey";

// Follows the world's clock when there is a world, so file stamps and new records use game time;
// otherwise the system clock serves.
engine::DateTime Now() {
    engine::World* world = engine::World::Current();
    return world != nullptr ? world->clock().Now() : engine::SystemClock().Now();
}

// The key of the older enciphered form, from the settings; empty when absent.
// Its value is never logged.
std::string LegacyKey() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        return {};
    }
    const auto& values = world->Service<engine::Environment>().settings.values();
    auto it = values.find(kLegacyKeySetting);
    // A setting of another type counts as absent, because get<std::string>() would throw on it.
    if (it == values.end() || !it->is_string()) {
        return {};
    }
    return it->get<std::string>();
}

// Also true for a text of no characters at all.
bool OnlyWhitespace(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Moves an unusable file out of the way so the new record can be saved
// without ever overwriting what the player had.
void SetAside(const fs::path& file, const std::string& reason) {
    fs::path movedTo;
    std::string error;
    if (SaveFile::MoveAside(file, Now(), movedTo, error)) {
        engine::log::Error("save file {} {}; kept as {} and the game goes on with a new record",
                           file.string(), reason, movedTo.string());
        return;
    }
    g_fileProtected = true;
    engine::log::Error(
        "save file {} {}, and {}; the game goes on with a new record that will not be saved over it",
        file.string(), reason, error);
}

// The record in the save file, or null when the game should start a new one.
std::unique_ptr<SaveData> LoadFromFile() {
    const std::string filename = GameDefines::SAVEDATA_FILENAME();
    if (filename.empty()) {
        return nullptr;
    }
    const fs::path file(filename);
    std::string text;
    std::string error;
    // A missing file is the normal first start and leaves nothing to preserve. A failed read means
    // a file may be there, so it is set aside before a new record takes over.
    switch (SaveFile::ReadWhole(file, text, error)) {
        case SaveFile::ReadStatus::Missing:
            engine::log::Info("no save file at {}; starting a new record", filename);
            return nullptr;
        case SaveFile::ReadStatus::Failed:
            SetAside(file, "cannot be read (" + error + ")");
            return nullptr;
        case SaveFile::ReadStatus::Read:
            break;
    }
    // Tested before the cipher, so that the log gives the plain reason instead of a decryption
    // error.
    if (OnlyWhitespace(text)) {
        SetAside(file, "is empty");
        return nullptr;
    }
    // ToText always writes the OnlineTimeLog member, so its name marks a plain record. Text
    // without it is tried as the enciphered form.
    if (text.find("OnlineTimeLog") == std::string::npos) {
        std::string plain;
        if (!LegacyCipher::Decrypt(text, LegacyKey(), plain, error)) {
            SetAside(file, "has no \"OnlineTimeLog\" member and is not the older enciphered form either (" +
                               error + ")");
            return nullptr;
        }
        engine::log::Info(
            "save file {} is in the older enciphered form; the next save writes it as plain JSON", filename);
        // From here on both forms take the same path, and FromText also judges whether the
        // deciphered text is a record.
        text = std::move(plain);
    }
    // Exact text: tools and people search the log for it.
    engine::log::Info("{}  --------------", text);

    SaveReadResult read = SaveCodec::FromText(text, filename);
    if (!read.record) {
        SetAside(file, read.error);
        return nullptr;
    }
    // The repaired record is used, so the file is copied rather than moved. Without a copy, the
    // original is the sole trace of the dropped values, hence the protection.
    if (read.lossy) {
        fs::path copiedTo;
        if (SaveFile::CopyAside(file, Now(), copiedTo, error)) {
            engine::log::Warning("save file {} needed repairs; the file as it was is kept as {}", filename,
                                 copiedTo.string());
        } else {
            g_fileProtected = true;
            engine::log::Error("save file {} needed repairs and {}; it will not be saved over this run",
                               filename, error);
        }
    }
    // The explicit move is needed: a member of a local is not moved implicitly, and a unique_ptr
    // cannot be copied.
    return std::move(read.record);
}

}  // namespace

SaveData& SaveData::Instance() {
    if (g_instance) {
        return *g_instance;
    }
    if (auto loaded = LoadFromFile()) {
        return Adopt(std::move(loaded));
    }
    return GetDefaultSaveData();
}

SaveData* SaveData::Loaded() {
    return g_instance.get();
}

uint64_t SaveData::generation() {
    return g_generation;
}

// `record` must not be null, as it is dereferenced at once. The previous record is destroyed by
// the assignment.
SaveData& SaveData::Adopt(std::unique_ptr<SaveData> record) {
    g_instance = std::move(record);
    ++g_generation;
    return *g_instance;
}

void SaveData::ResetInstance() {
    g_instance.reset();
    // The next load judges the file afresh, so an earlier failure must not carry over.
    g_fileProtected = false;
    ++g_generation;
}

bool SaveData::FileProtected() {
    return g_fileProtected;
}

SaveData& SaveData::GetDefaultSaveData() {
    engine::World* world = engine::World::Current();
    // Used when no world exists; seeded from the current time, cut to 32 bits.
    engine::Random fallbackRandom(static_cast<uint32_t>(Now().utc.time_since_epoch().count()));
    engine::Random& random = world != nullptr ? world->random() : fallbackRandom;

    auto r = std::make_unique<SaveData>();
    r->userid = std::to_string(random.Range(100000000, 999999999));
    // 1, a digit from 5 to 9, four digits: 150000 to 199999.
    int n = 100000 + random.Range(5, 10) * 10000;
    // Adds one digit per place. With 7 drawn above and then 0, 4, 2, 9, n is 170429, giving the
    // name Player170429, NowRank 170434 and totalRank 170439.
    for (int place = 1000; place >= 1; place /= 10) {
        n += random.Range(0, 10) * place;
    }
    // Set directly rather than through the setters, so no PropertyChanged is raised and the record
    // is not marked as changed.
    r->Money_ = 1000;
    r->PlayerName_ = "Player" + std::to_string(n);
    r->Country_ = 0;
    r->NowRank_ = n + 5;
    r->totalRank = n + 10;
    r->BulletNum.assign(kSpecialBulletKinds, kNewRecordBulletStock);
    r->lastgetstrength = engine::DateTime::MinValue();
    r->lastgetmoney = Now();
    r->addfishlever = 1;
    // Written out because the type's default for the bowl levels is 1, which is meant for records
    // read from a file.
    r->BowlLevel1 = 0;
    r->BowlLevel2 = 0;
    r->BowlLevel3 = 0;
    r->oxygen_frequency = 400;
    r->food1_frequency = 400;
    r->food2_frequency = 400;
    r->dianjilingqu = true;
    engine::DateTime firstGiftDay;
    engine::DateTime::FromIso8601("2020-01-01T00:00:00", firstGiftDay);
    r->gotDailyFreeGift = firstGiftDay;
    r->BgmVolume = 1;
    r->EffectVolume = 1;
    r->SensitivityVolume = 1;
    r->language = kLanguageChinese;
    return Adopt(std::move(r));
}

void SaveData::clinesavedata() {
    const std::string filename = GameDefines::SAVEDATA_FILENAME();
    if (!filename.empty()) {
        std::error_code ec;
        // remove returns false without an error code when the file does not exist, so that case
        // passes silently.
        if (fs::remove(filename, ec)) {
            engine::log::Info("save file {} deleted", filename);
        } else if (ec) {
            engine::log::Error("save file {} cannot be deleted: {}", filename, ec.message());
        }
    }
    ResetInstance();
}

double SaveData::LookSensitivity() const {
    // Checked before the clamp, which would let a NaN through. Results: 0 gives 1.0, 0.1 gives
    // 0.25 and 5 gives 2.0; the stored value stays as it is.
    if (!std::isfinite(SensitivityVolume) || SensitivityVolume <= 0) {
        return 1.0;
    }
    return std::clamp(SensitivityVolume, kMinLookSensitivity, kMaxLookSensitivity);
}

// The new value is in place before Notify runs, so handlers read it through Money(). An equal
// value neither marks the record nor raises the event.
void SaveData::SetMoney(int value) {
    if (value != Money_) {
        Money_ = value;
        Notify("Money");
    }
}

void SaveData::SetPlayerName(const std::string& value) {
    if (value != PlayerName_) {
        PlayerName_ = value;
        Notify("PlayerName");
    }
}

void SaveData::SetCountry(int value) {
    // The comparison also ends a chain in which a handler sets the same value again.
    if (value != Country_) {
        Country_ = value;
        Notify("Country");
    }
}

void SaveData::SetNowRank(int value) {
    if (value != NowRank_) {
        NowRank_ = value;
        // Subscribers tell the properties apart by this text, so it has to stay in step with what
        // they compare against.
        Notify("NowRank");
    }
}

}  // namespace reef
