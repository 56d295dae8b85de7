/*
 * Resolves 1-based mesh ids to names and registers one live list, which lookups prefer over a
 * world search.
 */
#include "src/shooting/LoadData.h"

#include "engine/core/World.h"

namespace reef {

const std::string* LoadData::MeshFor(int id) const {
    // With three entries, id 3 reads index 2, while 0 and 4 give null.
    if (id < 1 || static_cast<size_t>(id) > Meshlist.size()) {
        return nullptr;
    }
    return &Meshlist[static_cast<size_t>(id - 1)];
}

LoadData* LoadData::Find(engine::World& world) {
    if (LoadData* live = Instance.get()) {
        return live;
    }
    return world.FindObjectOfType<LoadData>(true);
}

void LoadData::Awake() {
    Instance = this;
}

void LoadData::OnDestroy() {
    // Another list may have registered since, and its handle must survive this one's end.
    if (Instance.get() == this) {
        Instance.reset();
    }
}

void LoadData::Reflect(engine::TypeBuilder<LoadData>& type) {
    type.Field("Meshlist", &LoadData::Meshlist);
}

}  // namespace reef
