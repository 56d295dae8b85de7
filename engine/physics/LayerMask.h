#pragma once
// The 32 object layers and the masks that queries filter by. Layer names are
// process-wide, like a project's layer table: the defaults below, and any
// more that content names through SetLayerName or LoadLayerNames.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    // Masks are plain ints so that -1 (what an unknown name yields) means every layer.
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

    // The layer with that name, or -1 when no layer has it (an empty name matches none).
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for unnamed or out-of-range layers.
    static std::string LayerToName(int layer);
    // The mask with the bits of every named layer; names no layer has add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }

    // Names a layer for content (a layer may be renamed; the defaults too).
    // False, logged, for a layer outside 0..31.
    static bool SetLayerName(int layer, std::string name);
    // Reads {"8": "fish", "15": "bowl"}; a bad entry is logged with `where` and
    // skipped, the rest still apply. Returns the number of names applied.
    static int LoadLayerNames(const nlohmann::json& table, std::string_view where);
    // Back to the default names only (tests, a reloaded layer table).
    static void ResetNames();

    // Whether `layer` is in `mask`; layers outside 0..31 are in no mask.
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount &&
               (static_cast<uint32_t>(mask) & (uint32_t{1} << static_cast<uint32_t>(layer))) != 0;
    }
};

}  // namespace engine
