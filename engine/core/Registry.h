#pragma once
// Component types by name, with the fields that prefab and scene documents
// set. A type registers once:
//
//   struct Spinner : engine::Component {
//       float speed = 1;
//       engine::Ref<engine::GameObject> target;
//       static void Reflect(engine::TypeBuilder<Spinner>& t) { t.Field("speed", &Spinner::speed)
//                                                               .Field("target", &Spinner::target); }
//   };
//   registry.Add<Spinner>("Spinner");
//
// A derived type's Reflect starts with `t.Base<BaseType>()`. Field values in documents:
// numbers, strings, booleans, [x, y, z(, w)] vectors, "#RRGGBB(AA)" colours
// into vec4, arrays into vectors; a reference to an object or component is
// its path inside the same document ("bg/content/text", "" for the root), or
// {"asset": "Prefabs/Bullet"} for a template loaded from resources.

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::json;
class GameObject;

// Turns reference values of a document into live objects while it is built.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    virtual GameObject* ResolveObject(const Json& value) = 0;
    // The component on the referenced object for which `accept` is true.
    virtual Component* ResolveComponent(const Json& value, const std::function<bool(Component*)>& accept) = 0;
    // Reports a bad value with the document, object and field it was found in.
    virtual void Fail(const std::string& field, const std::string& problem) = 0;
};

// Turns live references into document values while a subtree is written.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual Json WriteObject(const GameObject* target) = 0;
    virtual Json WriteComponent(const Component* target) = 0;
};

// Reads a colour "#RRGGBB" or "#RRGGBBAA", or an array of 3 or 4 numbers in 0..1.
bool ParseColor(const Json& value, glm::vec4& out);

template <typename M, typename = void>
struct FieldIO;

template <typename M>
struct FieldIO<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
    // A number the field cannot hold is a bad value: converting it would be undefined.
    static bool Read(M& out, const Json& v, ReadContext&) {
        if (!v.is_number()) {
            return false;
        }
        using Limits = std::numeric_limits<M>;
        if constexpr (std::is_integral_v<M>) {
            if (v.is_number_float()) {
                const double d = v.get<double>();
                // max() + 1 is a power of two, exact in a double, unlike max() itself for 64 bits.
                if (!(d >= static_cast<double>(Limits::min()) &&
                      d < static_cast<double>(Limits::max()) + 1.0)) {
                    return false;
                }
                out = static_cast<M>(d);
            } else if (v.is_number_unsigned()) {
                const uint64_t u = v.get<uint64_t>();
                if (u > static_cast<uint64_t>(Limits::max())) {
                    return false;
                }
                out = static_cast<M>(u);
            } else {
                const int64_t i = v.get<int64_t>();
                if (i < static_cast<int64_t>(Limits::min()) ||
                    (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(Limits::max()))) {
                    return false;
                }
                out = static_cast<M>(i);
            }
        } else {
            const double d = v.get<double>();
            if (!(d >= -static_cast<double>(Limits::max()) && d <= static_cast<double>(Limits::max()))) {
                return false;
            }
            out = static_cast<M>(d);
        }
        return true;
    }
    static Json Write(const M& v, WriteContext&) { return v; }
};

template <>
struct FieldIO<bool> {
    static bool Read(bool& out, const Json& v, ReadContext&) {
        if (v.is_boolean()) {
            out = v.get<bool>();
            return true;
        }
        if (v.is_number_integer()) {
            out = v.get<int64_t>() != 0;
            return true;
        }
        return false;
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
};

template <typename E>
struct FieldIO<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& out, const Json& v, ReadContext&) {
        if (!v.is_number_integer() || v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX) {
            return false;
        }
        out = static_cast<E>(v.get<int>());
        return true;
    }
    static Json Write(const E& v, WriteContext&) { return static_cast<int>(v); }
};

template <>
struct FieldIO<std::string> {
    static bool Read(std::string& out, const Json& v, ReadContext&) {
        if (!v.is_string()) {
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <int N>
struct VecIO {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(V& out, const Json& v, ReadContext&) {
        if constexpr (N == 4) {
            if (v.is_string()) {
                return ParseColor(v, out);
            }
        }
        if (!v.is_array() || v.size() != static_cast<size_t>(N)) {
            return false;
        }
        for (int i = 0; i < N; ++i) {
            if (!v[static_cast<size_t>(i)].is_number()) {
                return false;
            }
            out[i] = v[static_cast<size_t>(i)].get<float>();
        }
        return true;
    }
    static Json Write(const V& v, WriteContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) {
            a.push_back(v[i]);
        }
        return a;
    }
};
template <>
struct FieldIO<glm::vec2> : VecIO<2> {};
template <>
struct FieldIO<glm::vec3> : VecIO<3> {};
template <>
struct FieldIO<glm::vec4> : VecIO<4> {};

// Rotations: [x, y, z] Euler degrees, or [x, y, z, w] as a quaternion.
template <>
struct FieldIO<glm::quat> {
    static bool Read(glm::quat& out, const Json& v, ReadContext& ctx);
    static Json Write(const glm::quat& v, WriteContext&);
};

template <>
struct FieldIO<Ref<GameObject>> {
    static bool Read(Ref<GameObject>& out, const Json& v, ReadContext& ctx);
    static Json Write(const Ref<GameObject>& v, WriteContext& ctx);
};

// A handle to a component (or an interface a component implements).
template <typename T>
struct FieldIO<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
    static bool Read(Ref<T>& out, const Json& v, ReadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        Component* c = ctx.ResolveComponent(v, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        if (c == nullptr) {
            return false;
        }
        out = Ref<T>(dynamic_cast<T*>(c));
        return true;
    }
    static Json Write(const Ref<T>& v, WriteContext& ctx) {
        T* p = v.get();
        return p == nullptr ? Json() : ctx.WriteComponent(dynamic_cast<const Component*>(p));
    }
};

template <typename E>
struct FieldIO<std::vector<E>> {
    static bool Read(std::vector<E>& out, const Json& v, ReadContext& ctx) {
        if (!v.is_array()) {
            return false;
        }
        std::vector<E> items(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if (!FieldIO<E>::Read(items[i], v[i], ctx)) {
                return false;
            }
        }
        out = std::move(items);
        return true;
    }
    static Json Write(const std::vector<E>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) {
            a.push_back(FieldIO<E>::Write(e, ctx));
        }
        return a;
    }
};

struct FieldInfo {
    std::string name;
    // False when the value has the wrong shape; the field then keeps its default.
    std::function<bool(Component&, const Json&, ReadContext&)> read;
    // Empty for a value that documents may set but copies do not write (see TypeBuilder::InputOnly).
    std::function<Json(const Component&, WriteContext&)> write;
};

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}

    // The fields of a registered base class, first.
    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B> needs a base class of T");
        TypeBuilder<B> base(fields_);
        B::Reflect(base);
        return *this;
    }

    template <typename M, typename C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field must belong to the type or one of its bases");
        fields_.push_back(FieldInfo{std::move(name),
                                    [member](Component& c, const Json& v, ReadContext& ctx) {
                                        return FieldIO<M>::Read(static_cast<T&>(c).*member, v, ctx);
                                    },
                                    [member](const Component& c, WriteContext& ctx) {
                                        return FieldIO<M>::Write(static_cast<const T&>(c).*member, ctx);
                                    }});
        return *this;
    }

    // A value set and read through the type's own accessors.
    template <typename M>
    TypeBuilder& Property(std::string name, std::function<M(const T&)> get,
                          std::function<void(T&, const M&)> set) {
        fields_.push_back(FieldInfo{std::move(name), Setter<M>(std::move(set)),
                                    [get](const Component& c, WriteContext& ctx) {
                                        return FieldIO<M>::Write(get(static_cast<const T&>(c)), ctx);
                                    }});
        return *this;
    }

    // A value documents may set that is not written back when the object is
    // copied, because other fields already carry it (another view of them):
    // writing it as well would apply it again, in the document's key order,
    // against whatever those other fields held at that moment.
    template <typename M>
    TypeBuilder& InputOnly(std::string name, std::function<void(T&, const M&)> set) {
        fields_.push_back(FieldInfo{std::move(name), Setter<M>(std::move(set)), {}});
        return *this;
    }

private:
    // Reads a value of type M and hands it to the type's own setter.
    template <typename M>
    static std::function<bool(Component&, const Json&, ReadContext&)> Setter(
        std::function<void(T&, const M&)> set) {
        return [set = std::move(set)](Component& c, const Json& v, ReadContext& ctx) {
            M value = {};
            if (!FieldIO<M>::Read(value, v, ctx)) {
                return false;
            }
            set(static_cast<T&>(c), value);
            return true;
        };
    }

    std::vector<FieldInfo>& fields_;
};

struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    bool isTransform = false;
    bool wantsUpdate = false;
    bool wantsLateUpdate = false;

    const FieldInfo* FindField(std::string_view field) const;
};

class ComponentRegistry {
public:
    template <typename T>
    void Add(std::string name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;

private:
    void Insert(ComponentType type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

class Transform;

template <typename T>
void ComponentRegistry::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    ComponentType type;
    type.name = std::move(name);
    type.type = std::type_index(typeid(T));
    type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    type.isTransform = std::is_base_of_v<Transform, T>;
    type.wantsUpdate = detail::OverridesUpdate<T>();
    type.wantsLateUpdate = detail::OverridesLateUpdate<T>();
    if constexpr (requires(TypeBuilder<T> & b) { T::Reflect(b); }) {
        TypeBuilder<T> builder(type.fields);
        T::Reflect(builder);
    }
    Insert(std::move(type));
}

}  // namespace engine
