/*
 * Converts colours, rotations and object references between JSON and live fields, and keeps the
 * table of component types. The readers return false for a value of the wrong shape or a reference
 * that does not resolve, and leave reporting to the caller. The registry stores each type once and
 * indexes it by name and by C++ type.
 */
#include "engine/core/Registry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

bool ParseColor(const Json& value, glm::vec4& out) {
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) {
                return false;
            }
            out[static_cast<int>(i)] = value[i].get<float>();
        }
        // Three numbers mean an opaque colour.
        if (value.size() == 3) {
            out.a = 1.0f;
        }
        return true;
    }
    if (!value.is_string()) {
        return false;
    }
    const std::string s = value.get<std::string>();
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) {
        return false;
    }
    unsigned channels[4] = {0, 0, 0, 255};
    // Each pass reads the two hex digits at s[1 + i] and s[2 + i] into channel i / 2. For
    // "#FF8000" i takes 0, 2 and 4, giving 255, 128 and 0, and alpha keeps its preset 255.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned v = 0;
        for (size_t k = 1 + i; k < 3 + i; ++k) {
            char c = s[k];
            v <<= 4;
            if (c >= '0' && c <= '9') {
                v |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                v |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                v |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                return false;
            }
        }
        channels[i / 2] = v;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]) / 255.0f;
    return true;
}

bool FieldIO<glm::quat>::Read(glm::quat& out, const Json& v, ReadContext&) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        return false;
    }
    for (const auto& e : v) {
        if (!e.is_number()) {
            return false;
        }
    }
    if (v.size() == 3) {
        out = Transform::QuatFromEuler({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    } else {
        // glm's constructor takes w first while the document stores it last. Normalizing makes up
        // for rounded or hand-typed numbers.
        out = glm::normalize(
            glm::quat(v[3].get<float>(), v[0].get<float>(), v[1].get<float>(), v[2].get<float>()));
    }
    return true;
}

Json FieldIO<glm::quat>::Write(const glm::quat& q, WriteContext&) {
    // Four numbers, so that Read takes the quaternion branch and no Euler conversion is involved.
    return Json::array({q.x, q.y, q.z, q.w});
}

bool FieldIO<Ref<GameObject>>::Read(Ref<GameObject>& out, const Json& v, ReadContext& ctx) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    GameObject* go = ctx.ResolveObject(v);
    if (go == nullptr) {
        return false;
    }
    out = Ref<GameObject>(go);
    return true;
}

Json FieldIO<Ref<GameObject>>::Write(const Ref<GameObject>& v, WriteContext& ctx) {
    // A handle whose target was destroyed tests false and is written as null, which Read turns
    // back into an empty handle.
    return v ? ctx.WriteObject(v.get()) : Json();
}

// The first match wins, so a field added through Base hides a later one of the same name. The
// pointer points into fields and lasts only while that vector is unchanged.
const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) {
            return &f;
        }
    }
    return nullptr;
}

void ComponentRegistry::Insert(ComponentType type) {
    if (byName_.count(type.name) != 0) {
        log::Error("component type {} is registered twice; the first registration stays", type.name);
        return;
    }
    // Held by unique_ptr so the address stays put when types_ grows, since both maps and the
    // callers of Find keep raw pointers. From here on the name must come from owned, as type has
    // been moved from.
    auto owned = std::make_unique<ComponentType>(std::move(type));
    byName_[owned->name] = owned.get();
    byType_[owned->type] = owned.get();
    types_.push_back(std::move(owned));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine
