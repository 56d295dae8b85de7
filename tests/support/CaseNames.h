#pragma once
// Readable names for the cases of a parameterised suite, as CTest lists them
// ("Alarm/CreatureAlarmCases.Reaches…/timid_and_flee_capable_flees" rather
// than a dump of the case's bytes).

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace reef::test {

// Letters and digits kept, every other run of characters one '_' ("flee-only at 50" → "flee_only_at_50").
inline std::string CaseName(std::string_view words) {
    std::string out;
    for (const char ch : words) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80 && std::isalnum(c) != 0) {
            out += ch;
        } else if (!out.empty() && out.back() != '_') {
            out += '_';
        }
    }
    while (!out.empty() && out.back() == '_') {
        out.pop_back();
    }
    return out;
}

// The generator for INSTANTIATE_TEST_SUITE_P over cases with a `name` or a `what` field.
struct CaseNamer {
    template <typename P>
    std::string operator()(const testing::TestParamInfo<P>& info) const {
        if constexpr (requires { info.param.name; }) {
            return CaseName(info.param.name);
        } else {
            return CaseName(info.param.what);
        }
    }
};

}  // namespace reef::test
