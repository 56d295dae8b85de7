/*
 * Converts enum values to and from Json by way of a name table per enum, and turns text anchors
 * into fractions of a rect. An enum joins in by specialising EnumNames and then invoking the
 * macro, whose FieldIO specialisation forwards to ReadNamedEnum and WriteNamedEnum. Row order in a
 * table matters, since writing takes the first name that matches.
 */
#pragma once
// Enumerations shared by the widgets, and how documents spell them: either
// the number or the name ("center", "upperLeft", "sliced"), case ignored.

#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "engine/core/Registry.h"

namespace engine {

// Where text (or a layout group's children) sits inside its rect.
enum class TextAnchor {
    // The order is part of the meaning: the value is row * 3 + column, which AnchorX and AnchorY
    // take apart, and documents may store the number.
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Horizontal position of an anchor: 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) {
    // LowerCenter is 7, and 7 % 3 = 1 gives 0.5, the centre.
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// Vertical position of an anchor: 1 top, 0.5 middle, 0 bottom.
inline float AnchorY(TextAnchor a) {
    // LowerCenter is 7, and 7 / 3 = 2 gives 1 - 1 = 0, the bottom.
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

template <typename E>
struct EnumNames;  // specialised below: static constexpr std::array<std::pair<const char*, E>, N> names

// Returns false and leaves out unchanged when nothing matches, so an earlier default survives bad
// input.
template <typename E>
bool ReadNamedEnum(E& out, const Json& v) {
    if (v.is_number_integer()) {
        int n = v.get<int>();
        // A number counts only if the table has that value, so 9 is refused for TextAnchor.
        for (const auto& [name, value] : EnumNames<E>::names) {
            if (static_cast<int>(value) == n) {
                out = value;
                return true;
            }
        }
        return false;
    }
    if (!v.is_string()) {
        return false;
    }
    std::string text = v.get<std::string>();
    for (const auto& [name, value] : EnumNames<E>::names) {
        std::string n = name;
        // Sizes are compared first because std::equal reads as many characters from text as n has.
        // The casts matter because tolower is undefined for negative char values.
        if (n.size() == text.size() && std::equal(n.begin(), n.end(), text.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            out = value;
            return true;
        }
    }
    return false;
}

template <typename E>
Json WriteNamedEnum(E value) {
    for (const auto& [name, v] : EnumNames<E>::names) {
        if (v == value) {
            return name;
        }
    }
    // A value with no row in the table is written as its number.
    return static_cast<int>(value);
}

// Use it inside namespace engine, after the enum's EnumNames table, with a semicolon after the
// call.
#define REEF_UI_NAMED_ENUM_IO(E)                                                                \
    template <>                                                                                 \
    struct FieldIO<E> {                                                                         \
        static bool Read(E& out, const Json& v, ReadContext&) { return ReadNamedEnum(out, v); } \
        static Json Write(const E& v, WriteContext&) { return WriteNamedEnum(v); }              \
    }

template <>
struct EnumNames<TextAnchor> {
    // The full names come first, so MiddleCenter is written as "middleCenter" while "center" is
    // still read. The count must match the rows: a larger one would leave null names, which
    // ReadNamedEnum would try to turn into strings.
    static constexpr std::array<std::pair<const char*, TextAnchor>, 18> names{{
        {"upperLeft", TextAnchor::UpperLeft},
        {"upperCenter", TextAnchor::UpperCenter},
        {"upperRight", TextAnchor::UpperRight},
        {"middleLeft", TextAnchor::MiddleLeft},
        {"middleCenter", TextAnchor::MiddleCenter},
        {"middleRight", TextAnchor::MiddleRight},
        {"lowerLeft", TextAnchor::LowerLeft},
        {"lowerCenter", TextAnchor::LowerCenter},
        {"lowerRight", TextAnchor::LowerRight},
        {"center", TextAnchor::MiddleCenter},
        {"left", TextAnchor::MiddleLeft},
        {"right", TextAnchor::MiddleRight},
        {"top", TextAnchor::UpperCenter},
        {"bottom", TextAnchor::LowerCenter},
        {"topLeft", TextAnchor::UpperLeft},
        {"topRight", TextAnchor::UpperRight},
        {"bottomLeft", TextAnchor::LowerLeft},
        {"bottomRight", TextAnchor::LowerRight},
    }};
};
REEF_UI_NAMED_ENUM_IO(TextAnchor);

}  // namespace engine
