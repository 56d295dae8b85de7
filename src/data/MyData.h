#pragma once
// The three shipped tables read by position: creatures, stages and weapons,
// loaded once per process and looked up by id. Stages past the end of the
// table are generated on demand, 30 at a time, each from the one 30 before.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/GameLimits.h"
#include "src/data/DataLoadResult.h"
#include "src/data/MyEnemyData.h"
#include "src/data/MySceneData.h"
#include "src/data/MyWeaponData.h"

namespace engine {
class Resources;
}

namespace reef {

class MyData {
public:
    // Gives the text of a resource path, or nothing when there is none.
    using TextSource = std::function<std::optional<std::string>(std::string_view path)>;

    static constexpr std::string_view kEnemyTable = "Datas/EnemyData";
    static constexpr std::string_view kSceneTable = "Datas/ScendData";
    static constexpr std::string_view kWeaponTable = "Datas/WeaponData";
    // Stages are generated in blocks of this size, so the table needs at least as many rows.
    static constexpr int kStageBlock = 30;
    static constexpr int kMaxStageId = reef::kMaxStageId;

    // Loads the three tables from the resources of the current world. Does
    // nothing (and reads no file) once they are loaded. On any bad row every
    // problem is logged with file, line, column and value, nothing is kept,
    // and the result says what was wrong.
    static DataLoadResult InitMyData();
    static DataLoadResult InitMyData(const engine::Resources& resources);
    static DataLoadResult InitMyData(const TextSource& source);
    static bool IsLoaded() { return enemies_.has_value(); }
    // Forgets every table and generated stage (tests, tools).
    static void Unload();

    // The first row with that id, in file order; null when there is none.
    // Rows stay where they are until Unload.
    static const MyEnemyData* GetEnemyDataByID(int id);
    static const MyWeaponData* GetMyWeaponDataByID(int id);
    // The stage at position id (1-based), generating stages as needed. Throws
    // std::invalid_argument("id is 0") for 0 and std::out_of_range for a
    // negative id; null (logged) when no stage table is loaded or the id is
    // past kMaxStageId.
    static const MySceneData* GetSceneDataByID(int id);

    static int EnemyMaxCount();
    // Largest creature id; 0 when the table is empty.
    static int EnemyMaxID();
    static int WeaponMaxID();
    // Stages in the list: loaded plus generated.
    static int SceneDataMaxID() { return static_cast<int>(scenes_.size()); }

    static const std::vector<MyEnemyData>& myenemydatas();
    static const std::vector<MyWeaponData>& myweapondatas();
    static const std::deque<MySceneData>& myscenedatas() { return scenes_; }

private:
    static void AppendGeneratedBlock();

    static inline std::optional<std::vector<MyEnemyData>> enemies_;
    static inline std::optional<std::vector<MyWeaponData>> weapons_;
    // A deque, so rows handed out stay valid while later stages are generated.
    static inline std::deque<MySceneData> scenes_;
};

}  // namespace reef
