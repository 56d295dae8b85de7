/*
 * Maps gun numbers to family names and data rows to sound names. WeaponSoundName uses
 * ParseAudioType as its test of whether a sound exists, first for the gun's own family, then for
 * lower numbers of the same kind.
 */
#include "src/shooting/EWeaponName.h"

#include <array>
#include <cctype>

#include <spdlog/fmt/fmt.h>

#include "src/core/AudioType.h"

namespace reef {

// The table is indexed by the enum's value, so its order must match EWeaponName.
std::string EWeaponNameOf(int id) {
    static constexpr std::array<const char*, 10> kNames = {"SR01",      "SR02",      "SR03",      "SR04",
                                                           "SR05",      "ShotGun01", "ShotGun02", "ShotGun03",
                                                           "ShotGun04", "ShotGun05"};
    if (id >= 0 && id < static_cast<int>(kNames.size())) {
        return kNames[static_cast<size_t>(id)];
    }
    return std::to_string(id);
}

std::string WeaponSoundName(const MyWeaponData& row, int eventNumber) {
    const char* suffix = eventNumber == 1   ? "_换弹"
                         : eventNumber == 2 ? "_上膛"
                         : eventNumber == 3 ? "_瞄准"
                                            : "";
    const std::string& family = row.prefab_name;
    if (ParseAudioType(family + suffix)) {
        return family + suffix;
    }
    // "SR06" -> "SR05", "SR04", ...: the newest older family of the kind that has this sound.
    size_t digits = family.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(family[digits - 1])) != 0) {
        --digits;
    }
    // Without trailing digits there is no number to count down from, and std::stoi would throw on
    // the empty text. The limit of three digits bounds the search.
    if (digits == family.size() || family.size() - digits > 3) {
        return {};
    }
    const std::string kind = family.substr(0, digits);
    const int number = std::stoi(family.substr(digits));
    // Padding keeps leading zeros: "SR06" splits into "SR", 6 and width 2, so 5 becomes "SR05".
    const size_t width = family.size() - digits;
    for (int older = number - 1; older >= 1; --older) {
        const std::string name = fmt::format("{}{:0{}}{}", kind, older, width, suffix);
        if (ParseAudioType(name)) {
            return name;
        }
    }
    return {};
}

}  // namespace reef
