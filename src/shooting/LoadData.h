#pragma once
// The scene's bullet meshes: entry k - 1 is the look of bullet mesh id k
// (ammunition rows and the special kinds 12, 13, 14). Mesh names are those of
// the engine's mesh library.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace engine {
class World;
}

namespace reef {

class LoadData : public engine::Component {
public:
    static inline engine::Ref<LoadData> Instance;

    std::vector<std::string> Meshlist;

    // The mesh of bullet mesh id `id` (1-based), or null when the scene has no
    // list or no such entry.
    const std::string* MeshFor(int id) const;
    // The scene's list: the registered one, else the first found in the world.
    static LoadData* Find(engine::World& world);

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<LoadData>& type);
};

}  // namespace reef
