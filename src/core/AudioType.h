#pragma once
// The identifier of every sound of the game. Each name is also the clip's
// resource name under "Audio/"; the numbering is fixed (0 to 114).

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace reef {

// clang-format off
enum class AudioType : int {
    水果破碎 = 0,
    盒子破碎 = 1,
    玻璃破碎 = 2,
    击中铁质物体 = 3,
    击中木制物体 = 4,
    手枪开火 = 5,
    水下开枪 = 6,
    击中木板 = 7,
    击中金属片 = 8,
    击中水泥 = 9,
    木头击中 = 10,
    子弹击中杆子 = 11,
    子弹击中铁板 = 12,
    主界面BGM = 13,
    蝙蝠 = 14,
    切换 = 15,
    水下呼吸 = 16,
    水下环境 = 17,
    气泡 = 18,
    鱼加速游动 = 19,
    鱼死亡挣扎 = 20,
    撒鱼饵 = 21,
    鱼吃东西 = 22,
    鱼缸BGM = 23,
    捕获弹 = 24,
    诱饵弹 = 25,
    爆炸弹 = 26,
    鱼落水 = 27,
    发现新物种 = 28,
    点击贝壳 = 29,
    捕到鱼 = 30,
    钱不够 = 31,
    上子弹声音 = 32,
    BGM1 = 33,
    BGM2 = 34,
    VO_1 = 35,
    VO_2 = 36,
    VO_3 = 37,
    VO_4 = 38,
    VO_5 = 39,
    VO_6 = 40,
    VO_7 = 41,
    VO_8 = 42,
    VO_9 = 43,
    VO_10 = 44,
    VO_g1 = 45,
    VO_g2 = 46,
    VO_g3 = 47,
    VO_g4 = 48,
    VO_g5 = 49,
    FINISH = 50,
    胜利 = 51,
    失败 = 52,
    奖杯获得 = 53,
    获得钱 = 54,
    按钮点击 = 55,
    星星达成 = 56,
    点击升级鱼缸 = 57,
    Ready = 58,
    Go = 59,
    GetBullet = 60,
    RotatePrize = 61,
    Pistol01 = 62,
    Pistol01_换弹 = 63,
    Pistol02 = 64,
    Pistol02_换弹 = 65,
    Pistol02_瞄准 = 66,
    Pistol03 = 67,
    Pistol03_换弹 = 68,
    Pistol04 = 69,
    Pistol04_换弹 = 70,
    SMG01 = 71,
    SMG01_换弹 = 72,
    SMG02 = 73,
    SMG02_换弹 = 74,
    SMG03 = 75,
    SMG03_换弹 = 76,
    SMG04 = 77,
    SMG04_换弹 = 78,
    ShotGun01 = 79,
    ShotGun01_换弹 = 80,
    ShotGun01_上膛 = 81,
    ShotGun02 = 82,
    ShotGun02_换弹 = 83,
    ShotGun02_上膛 = 84,
    ShotGun03 = 85,
    ShotGun03_换弹 = 86,
    ShotGun03_上膛 = 87,
    ShotGun04 = 88,
    ShotGun04_换弹 = 89,
    ShotGun04_上膛 = 90,
    ShotGun05 = 91,
    ShotGun05_换弹 = 92,
    ShotGun05_上膛 = 93,
    SR01 = 94,
    SR01_换弹 = 95,
    SR01_上膛 = 96,
    SR02 = 97,
    SR02_换弹 = 98,
    SR02_上膛 = 99,
    SR03 = 100,
    SR03_换弹 = 101,
    SR03_上膛 = 102,
    SR04 = 103,
    SR04_换弹 = 104,
    SR04_上膛 = 105,
    SR05 = 106,
    SR05_换弹 = 107,
    SR05_上膛 = 108,
    名次 = 109,
    购买 = 110,
    死亡 = 111,
    GlassBroken = 112,
    win = 113,
    危险 = 114,
};
// clang-format on

inline constexpr int kAudioTypeCount = 115;

// The member's name as written ("SR01_换弹"); empty for a value outside the table.
std::string_view AudioTypeName(AudioType type);
// The value of a name, or nothing when no sound has that name.
std::optional<AudioType> ParseAudioType(std::string_view name);
// The clip's resource path: "Audio/" followed by the name.
std::string AudioResourcePath(AudioType type);
// Every value, in order.
const std::array<AudioType, kAudioTypeCount>& AllAudioTypes();

}  // namespace reef
