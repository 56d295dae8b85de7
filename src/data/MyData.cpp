/*
 * Loads the creature, stage and weapon tables into static storage as one unit: rows are parsed
 * into local vectors and moved into place only when all three are free of problems. Lookups by id
 * scan the creature and weapon rows, while stages are reached by position and extended in blocks
 * when a later one is asked for. The InitMyData overloads narrow down to the one taking a
 * TextSource, and Unload must come before a second load can take effect.
 */
#include "src/data/MyData.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/Environment.h"
#include "engine/io/Resources.h"
#include "src/data/PositionalRows.h"

namespace reef {

namespace {

std::optional<std::string> Fetch(const MyData::TextSource& source, std::string_view path,
                                 DataLoadResult& result) {
    // An empty source counts as an unreadable table, which avoids calling an empty std::function.
    std::optional<std::string> text = source ? source(path) : std::nullopt;
    if (!text) {
        result.Add(fmt::format("{}: the table could not be read", path));
    }
    return text;
}

}  // namespace

DataLoadResult MyData::InitMyData() {
    engine::World* world = engine::World::Current();
    engine::Resources* resources = world ? world->Service<engine::Environment>().resources() : nullptr;
    if (resources == nullptr) {
        // Loaded tables are static and outlive the world, so having no resources is an error only
        // before the first successful load.
        if (IsLoaded()) {
            return {};
        }
        DataLoadResult result;
        result.Add("MyData: no resources to read the tables from (no world, or none set)");
        engine::log::Error("{}", result.message());
        return result;
    }
    return InitMyData(*resources);
}

DataLoadResult MyData::InitMyData(const engine::Resources& resources) {
    // Capturing by reference is enough, since the source is used only until this call returns.
    return InitMyData([&resources](std::string_view path) { return resources.LoadText(path); });
}

DataLoadResult MyData::InitMyData(const TextSource& source) {
    if (IsLoaded()) {
        return {};
    }
    DataLoadResult result;
    std::vector<MyEnemyData> enemies;
    std::vector<MySceneData> scenes;
    std::vector<MyWeaponData> weapons;
    if (auto text = Fetch(source, kEnemyTable, result)) {
        enemies = ParsePositionalRows<MyEnemyData>(kEnemyTable, *text, result);
    }
    if (auto text = Fetch(source, kSceneTable, result)) {
        scenes = ParsePositionalRows<MySceneData>(kSceneTable, *text, result);
        // The row count is judged only while no problem has been recorded, including in the
        // creature table. With 29 rows, the first generated stage would read index 29 - 30 = -1.
        if (result.ok() && static_cast<int>(scenes.size()) < kStageBlock) {
            result.Add(
                fmt::format("{}: {} stage rows, at least {} are needed (later stages are made from "
                            "the one {} before)",
                            kSceneTable, scenes.size(), kStageBlock, kStageBlock));
        }
    }
    if (auto text = Fetch(source, kWeaponTable, result)) {
        weapons = ParsePositionalRows<MyWeaponData>(kWeaponTable, *text, result);
    }
    // All three tables are tried before this point, so one run reports the problems of each of
    // them.
    if (!result.ok()) {
        for (const std::string& error : result.errors) {
            engine::log::Error("{}", error);
        }
        engine::log::Error("game data did not load: {} problem(s) in the tables; no table was loaded",
                           result.errors.size());
        return result;
    }
    // IsLoaded tests enemies_ alone, so it is set only here, past every error return.
    enemies_ = std::move(enemies);
    weapons_ = std::move(weapons);
    scenes_.clear();
    for (MySceneData& scene : scenes) {
        scene.RateLevel = 5;
        scenes_.push_back(std::move(scene));
    }
    return result;
}

// Pointers and references to rows handed out earlier dangle after this. Resetting enemies_ also
// lets the next InitMyData read the tables again.
void MyData::Unload() {
    enemies_.reset();
    weapons_.reset();
    scenes_.clear();
}

const std::vector<MyEnemyData>& MyData::myenemydatas() {
    static const std::vector<MyEnemyData> kEmpty;
    return enemies_ ? *enemies_ : kEmpty;
}

const std::vector<MyWeaponData>& MyData::myweapondatas() {
    static const std::vector<MyWeaponData> kEmpty;
    return weapons_ ? *weapons_ : kEmpty;
}

const MyEnemyData* MyData::GetEnemyDataByID(int id) {
    for (const MyEnemyData& row : myenemydatas()) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

const MyWeaponData* MyData::GetMyWeaponDataByID(int id) {
    for (const MyWeaponData& row : myweapondatas()) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

int MyData::EnemyMaxCount() {
    return static_cast<int>(myenemydatas().size());
}

int MyData::EnemyMaxID() {
    int best = 0;
    for (const MyEnemyData& row : myenemydatas()) {
        best = std::max(best, row.id);
    }
    return best;
}

int MyData::WeaponMaxID() {
    int best = 0;
    for (const MyWeaponData& row : myweapondatas()) {
        best = std::max(best, row.id);
    }
    return best;
}

void MyData::AppendGeneratedBlock() {
    // The size is taken once, before the list grows. With n = 30, i = 0 copies index 0 into stage
    // 31 and i = 29 copies index 29 into stage 60.
    const int n = static_cast<int>(scenes_.size());
    for (int i = 0; i < kStageBlock; ++i) {
        // The source is always already in the list: N+1+i-30 <= N.
        const MySceneData& source = scenes_[static_cast<size_t>(n + i - kStageBlock)];
        MySceneData stage;
        stage.id = n + 1 + i;
        stage.atkMax = source.atkMax + 10;
        // The caps hold however many blocks follow: atkRatio 98 becomes 100, count 15 stays 15 and
        // dir 78 becomes 80.
        stage.atkRatio = std::min(source.atkRatio + 3, 100);
        stage.count = std::min(source.count + 1, 15);
        stage.dir = std::min(source.dir + 5.0f, 80.0f);
        stage.pointIndex = source.pointIndex;
        stage.Scene = source.Scene;
        stage.RateLevel = 10;
        stage.TrophyLevel = 0;
        stage.scorebasescale = 1;
        stage.Chapter = 0;
        // Appending to a deque's end moves no existing element, so stage pointers returned earlier
        // stay valid.
        scenes_.push_back(std::move(stage));
    }
}

const MySceneData* MyData::GetSceneDataByID(int id) {
    if (id == 0) {
        throw std::invalid_argument("id is 0");
    }
    if (id < 0) {
        throw std::out_of_range(fmt::format("stage id {} is negative", id));
    }
    if (id > kMaxStageId) {
        engine::log::Error("MyData: stage {} asked for; stages end at {}", id, kMaxStageId);
        return nullptr;
    }
    if (static_cast<int>(scenes_.size()) < kStageBlock) {
        // Reported once per process, naming only the first stage asked for; later calls return
        // null silently.
        static bool reported = false;
        if (!reported) {
            reported = true;
            engine::log::Error("MyData: stage {} asked for, but no stage table is loaded", id);
        }
        return nullptr;
    }
    // Whole blocks are added, so the list may run past id: with 40 rows, stage 95 takes two
    // blocks, to 70 and then 100, and is read at index 94.
    while (static_cast<int>(scenes_.size()) < id) {
        AppendGeneratedBlock();
    }
    return &scenes_[static_cast<size_t>(id - 1)];
}

}  // namespace reef
