#pragma once
// C++ has no reflection, so each table record lists its fields once: a column
// name and the member it fills (Field<&Record::member>("name")). MyData walks
// the list by position, DataManager by header name; both convert a cell
// through the binding's assign function.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "src/data/TableCell.h"
#include "src/data/WeaponType.h"

namespace reef {

enum class FieldKind { Int, Real, Flag, Text, Enum };

template <typename T>
struct FieldBinding {
    std::string_view name;
    FieldKind kind;
    // False when the cell does not convert; the field then keeps its value.
    bool (*assign)(T& record, std::string_view cell);
};

enum class AssignResult {
    Ok,
    // The cell does not convert to the field's type; the field keeps its value.
    NotConverted,
};

namespace detail {

template <typename M>
struct MemberOf;
template <typename C, typename V>
struct MemberOf<V C::*> {
    using Class = C;
    using Value = V;
};

template <typename V>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<V, int>) {
        return FieldKind::Int;
    } else if constexpr (std::is_same_v<V, float>) {
        return FieldKind::Real;
    } else if constexpr (std::is_same_v<V, bool>) {
        return FieldKind::Flag;
    } else if constexpr (std::is_same_v<V, WeaponType>) {
        return FieldKind::Enum;
    } else {
        static_assert(std::is_same_v<V, std::string>,
                      "table fields are int, float, bool, WeaponType or string");
        return FieldKind::Text;
    }
}

template <auto Member>
bool AssignMember(typename MemberOf<decltype(Member)>::Class& record, std::string_view cell) {
    using Value = typename MemberOf<decltype(Member)>::Value;
    std::optional<Value> value;
    if constexpr (std::is_same_v<Value, int>) {
        value = ParseIntCell(cell);
    } else if constexpr (std::is_same_v<Value, float>) {
        if (std::optional<double> real = ParseRealCell(cell)) {
            value = static_cast<float>(*real);
        }
    } else if constexpr (std::is_same_v<Value, bool>) {
        value = ParseFlagCell(cell);
    } else if constexpr (std::is_same_v<Value, WeaponType>) {
        value = ParseWeaponType(cell);
    } else {
        value = std::string(cell);
    }
    if (!value) {
        return false;
    }
    record.*Member = std::move(*value);
    return true;
}

}  // namespace detail

template <auto Member>
constexpr FieldBinding<typename detail::MemberOf<decltype(Member)>::Class> Field(std::string_view name) {
    return {name, detail::KindOf<typename detail::MemberOf<decltype(Member)>::Value>(),
            &detail::AssignMember<Member>};
}

template <typename T>
AssignResult Assign(T& record, const FieldBinding<T>& field, std::string_view cell) {
    return field.assign(record, cell) ? AssignResult::Ok : AssignResult::NotConverted;
}

// The field's type as it appears in error messages.
template <typename T>
std::string_view FieldTypeName(const FieldBinding<T>& field) {
    switch (field.kind) {
        case FieldKind::Int:
            return "int";
        case FieldKind::Real:
            return "float";
        case FieldKind::Flag:
            return "flag";
        case FieldKind::Text:
            return "string";
        case FieldKind::Enum:
            break;
    }
    return "WeaponType";
}

template <typename T>
bool IsEnumField(const FieldBinding<T>& field) {
    return field.kind == FieldKind::Enum;
}

}  // namespace reef
