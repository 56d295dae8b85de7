#include "src/shooting/BulletHooks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace reef {

namespace {

class LoggingBowl final : public ICaptureBowl {
public:
    void getfish_(int id, bool fromBattle) override {
        engine::log::Info("捕获: 鱼缸尚未接入, 物种 {} (战斗 {}) 未放入鱼缸", id, fromBattle);
    }
};

class LoggingLure final : public ILureMaker {
public:
    void Bait(engine::GameObject* holder) override {
        engine::log::Info("诱饵: 诱饵行为尚未接入, '{}' 只是空物体", holder != nullptr ? holder->path() : "");
    }
};

LoggingBowl standInBowl;
LoggingLure standInLure;
ICaptureBowl* installedBowl = nullptr;
ILureMaker* installedLure = nullptr;

}  // namespace

ICaptureBowl& ICaptureBowl::Current() {
    return installedBowl != nullptr ? *installedBowl : standInBowl;
}
void ICaptureBowl::Install(ICaptureBowl* bowl) {
    installedBowl = bowl;
}
// Acts only when the given bowl is the installed one: if A was replaced by B, a late Uninstall of
// A leaves B in place.
void ICaptureBowl::Uninstall(ICaptureBowl* bowl) {
    if (installedBowl == bowl) {
        installedBowl = nullptr;
    }
}

ILureMaker& ILureMaker::Current() {
    return installedLure != nullptr ? *installedLure : standInLure;
}
void ILureMaker::Install(ILureMaker* maker) {
    installedLure = maker;
}
void ILureMaker::Uninstall(ILureMaker* maker) {
    if (installedLure == maker) {
        installedLure = nullptr;
    }
}

}  // namespace reef
