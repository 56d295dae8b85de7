#pragma once
// C++ has no reflection, so each table record lists its fields once: a column
// name and the member it fills (Field<&Record::member>("name")). MyData walks
// the list by position, DataManager by header name; both convert a cell
// through the binding's assign function.

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "src/data/TableCell.h"
#include "src/data/WeaponType.h"

namespace reef {

enum class FieldKind { Int, Real, Flag, Text, Enum };

// The values a number column may hold, as its table states them; a value
// outside is read as the nearest bound and reported.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

enum class AssignResult {
    Ok,
    // The number was outside the column's range and was read as the nearest bound.
    Clamped,
    // The cell does not convert to the field's type; the field keeps its value.
    NotConverted,
};

template <typename T>
struct FieldBinding {
    std::string_view name;
    FieldKind kind;
    AssignResult (*assign)(T& record, std::string_view cell, const FieldRange& range);
    FieldRange range{};
    // The game reads this column: a named-column table without it is refused.
    bool required = false;

    // The same field, holding only numbers from `min` to `max`.
    constexpr FieldBinding Within(double min, double max) const {
        FieldBinding bounded = *this;
        bounded.range = {min, max};
        return bounded;
    }
    constexpr FieldBinding Required() const {
        FieldBinding read = *this;
        read.required = true;
        return read;
    }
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
AssignResult AssignMember(typename MemberOf<decltype(Member)>::Class& record, std::string_view cell,
                          const FieldRange& range) {
    using Value = typename MemberOf<decltype(Member)>::Value;
    std::optional<Value> value;
    if constexpr (std::is_same_v<Value, int>) {
        value = ParseIntCell(cell);
    } else if constexpr (std::is_same_v<Value, float>) {
        // A number past what a float holds does not convert (the cast would be undefined).
        if (std::optional<double> real = ParseRealCell(cell);
            real && std::abs(*real) <= std::numeric_limits<float>::max()) {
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
        return AssignResult::NotConverted;
    }
    if constexpr (std::is_same_v<Value, int> || std::is_same_v<Value, float>) {
        const double read = static_cast<double>(*value);
        if (read < range.min || read > range.max) {
            record.*Member = static_cast<Value>(read < range.min ? range.min : range.max);
            return AssignResult::Clamped;
        }
    }
    record.*Member = std::move(*value);
    return AssignResult::Ok;
}

}  // namespace detail

template <auto Member>
constexpr FieldBinding<typename detail::MemberOf<decltype(Member)>::Class> Field(std::string_view name) {
    return {name, detail::KindOf<typename detail::MemberOf<decltype(Member)>::Value>(),
            &detail::AssignMember<Member>};
}

template <typename T>
AssignResult Assign(T& record, const FieldBinding<T>& field, std::string_view cell) {
    return field.assign(record, cell, field.range);
}

// "from 0 to 15", for the line that reports a clamped value.
template <typename T>
std::string RangeText(const FieldBinding<T>& field) {
    auto number = [](double v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
        return text;
    };
    return "from " + number(field.range.min) + " to " + number(field.range.max);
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
