/*
 * Translates between sound identifiers, their names and their resource paths. One name table,
 * indexed by the enum's numeric value, serves both directions: AudioTypeName() indexes it and
 * ParseAudioType() searches it. Paths are built from the names, so renaming an entry also changes
 * which clip is loaded. Enum, table and kAudioTypeCount must therefore change together.
 */
#include "src/core/AudioType.h"

namespace reef {

namespace {

// Index = value. Kept beside the enum's order; the tests check the round trip.
constexpr std::array<std::string_view, kAudioTypeCount> kNames{
    "水果破碎",       "盒子破碎",    "玻璃破碎",       "击中铁质物体",   "击中木制物体",  "手枪开火",
    "水下开枪",       "击中木板",    "击中金属片",     "击中水泥",       "木头击中",      "子弹击中杆子",
    "子弹击中铁板",   "主界面BGM",   "蝙蝠",           "切换",           "水下呼吸",      "水下环境",
    "气泡",           "鱼加速游动",  "鱼死亡挣扎",     "撒鱼饵",         "鱼吃东西",      "鱼缸BGM",
    "捕获弹",         "诱饵弹",      "爆炸弹",         "鱼落水",         "发现新物种",    "点击贝壳",
    "捕到鱼",         "钱不够",      "上子弹声音",     "BGM1",           "BGM2",          "VO_1",
    "VO_2",           "VO_3",        "VO_4",           "VO_5",           "VO_6",          "VO_7",
    "VO_8",           "VO_9",        "VO_10",          "VO_g1",          "VO_g2",         "VO_g3",
    "VO_g4",          "VO_g5",       "FINISH",         "胜利",           "失败",          "奖杯获得",
    "获得钱",         "按钮点击",    "星星达成",       "点击升级鱼缸",   "Ready",         "Go",
    "GetBullet",      "RotatePrize", "Pistol01",       "Pistol01_换弹",  "Pistol02",      "Pistol02_换弹",
    "Pistol02_瞄准",  "Pistol03",    "Pistol03_换弹",  "Pistol04",       "Pistol04_换弹", "SMG01",
    "SMG01_换弹",     "SMG02",       "SMG02_换弹",     "SMG03",          "SMG03_换弹",    "SMG04",
    "SMG04_换弹",     "ShotGun01",   "ShotGun01_换弹", "ShotGun01_上膛", "ShotGun02",     "ShotGun02_换弹",
    "ShotGun02_上膛", "ShotGun03",   "ShotGun03_换弹", "ShotGun03_上膛", "ShotGun04",     "ShotGun04_换弹",
    "ShotGun04_上膛", "ShotGun05",   "ShotGun05_换弹", "ShotGun05_上膛", "SR01",          "SR01_换弹",
    "SR01_上膛",      "SR02",        "SR02_换弹",      "SR02_上膛",      "SR03",          "SR03_换弹",
    "SR03_上膛",      "SR04",        "SR04_换弹",      "SR04_上膛",      "SR05",          "SR05_换弹",
    "SR05_上膛",      "名次",        "购买",           "死亡",           "GlassBroken",   "win",
    "危险",
};

// Casts each index to its enum value at compile time, which relies on the numbering running from 0
// without gaps.
constexpr std::array<AudioType, kAudioTypeCount> MakeAll() {
    std::array<AudioType, kAudioTypeCount> all{};
    for (int i = 0; i < kAudioTypeCount; ++i) {
        all[static_cast<size_t>(i)] = static_cast<AudioType>(i);
    }
    return all;
}
constexpr std::array<AudioType, kAudioTypeCount> kAll = MakeAll();

}  // namespace

std::string_view AudioTypeName(AudioType type) {
    const int i = static_cast<int>(type);
    // An enum with an int base can hold any int through a cast, so the range is checked before
    // indexing: 33 gives "BGM1", while 115 and -1 give an empty name.
    if (i < 0 || i >= kAudioTypeCount) {
        return {};
    }
    return kNames[static_cast<size_t>(i)];
}

// Compares whole names, case included: "win" gives 113, "Win" gives nothing.
std::optional<AudioType> ParseAudioType(std::string_view name) {
    for (int i = 0; i < kAudioTypeCount; ++i) {
        if (kNames[static_cast<size_t>(i)] == name) {
            return static_cast<AudioType>(i);
        }
    }
    return std::nullopt;
}

// The value 33 becomes "Audio/BGM1"; a value outside the table leaves just "Audio/".
std::string AudioResourcePath(AudioType type) {
    return "Audio/" + std::string(AudioTypeName(type));
}

// Refers to a constant that lives as long as the program, so callers may keep the reference.
const std::array<AudioType, kAudioTypeCount>& AllAudioTypes() {
    return kAll;
}

}  // namespace reef
