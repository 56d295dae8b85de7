/*
 * Keeps one process-wide table of 32 layer names and converts between names, layer numbers and bit
 * masks. Lookups and edits all reach the table through Names(), and both single renames and loaded
 * tables are written by SetLayerName. Masks carry layer numbers only, so renaming a layer leaves
 * masks built earlier unchanged.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using LayerTable = std::array<std::string, LayerMask::kLayerCount>;

LayerTable DefaultNames() {
    LayerTable names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// Main thread only, like every other part of the engine.
LayerTable& Names() {
    // Filled with the defaults on the first call, so the table is ready even for code that runs
    // during static initialisation.
    static LayerTable names = DefaultNames();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings; without this check an empty name would match the first of
    // them.
    if (name.empty()) {
        return -1;
    }
    const LayerTable& names = Names();
    // Names need not be unique: when two layers share one, the lowest number is returned.
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return {};
    }
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) {
            // Bit n stands for layer n: "Water" (4) and "UI" (5) give 16 + 32 = 48. The shift is
            // unsigned because layer 31 uses the top bit.
            mask |= uint32_t{1} << static_cast<uint32_t>(layer);
        }
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        log::Error("LayerMask: cannot name layer {} \"{}\": layers are 0 to {}", layer, name,
                   kLayerCount - 1);
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

int LayerMask::LoadLayerNames(const nlohmann::json& table, std::string_view where) {
    if (!table.is_object()) {
        log::Error(
            "LayerMask: layer table in {} is not an object of \"number\": \"name\" pairs; no layers named",
            where);
        return 0;
    }
    int applied = 0;
    for (const auto& [key, value] : table.items()) {
        int layer = -1;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), layer);
        // The whole key must be consumed: "8" passes, while "8x" parses as 8 but stops early and
        // is refused.
        if (ec != std::errc() || end != key.data() + key.size() || layer < 0 || layer >= kLayerCount) {
            log::Error("LayerMask: layer table in {}: key \"{}\" is not a layer number 0 to {}; skipped",
                       where, key, kLayerCount - 1);
            continue;
        }
        if (!value.is_string()) {
            log::Error("LayerMask: layer table in {}: layer {} has a {} instead of a name; skipped", where,
                       layer, value.type_name());
            continue;
        }
        SetLayerName(layer, value.get<std::string>());
        ++applied;
    }
    return applied;
}

void LayerMask::ResetNames() {
    Names() = DefaultNames();
}

}  // namespace engine
