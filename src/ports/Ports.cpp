/*
 * Gives each port its fallback and reports the ports where its absence costs the player something.
 * The constructor has to fill every slot, because Ports::Get dereferences the fallback unchecked
 * when no implementer is live.
 */
#include "src/ports/Ports.h"

#include "engine/core/Log.h"
#include "src/ports/StandIns.h"
#include "src/save/SaveData.h"

namespace reef {

// The coin count only matters to an animation, so it is ignored here: 100 in the save plus an
// amount of 50 is stored as 150.
void IMainMenu::AddMoney(int amount, int /*coinCount*/) {
    SaveData& save = SaveData::Instance();
    save.SetMoney(save.Money() + amount);
}

Ports::Ports(engine::World& world) {
    slot<IBattleScreen>().fallback = std::make_unique<IBattleScreen>();
    slot<IMainMenu>().fallback = std::make_unique<IMainMenu>();
    slot<IStagePanel>().fallback = std::make_unique<SceneReloadStagePanel>(world);
    slot<IGameManagerLink>().fallback = std::make_unique<NoGameManager>();

    // The fish bowl lives in the menu: a stage played without it runs on these.
    slot<ICaptureBowl>().fallback = std::make_unique<LoggingCaptureBowl>();
    slot<ICaptureBowl>().standIn = "a captured creature is not kept in the fish bowl";
    slot<IResultsFishBowl>().fallback = std::make_unique<IResultsFishBowl>();
    slot<IResultsFishBowl>().standIn = "the results show no newly caught fish";
    slot<IBulletRefill>().fallback = std::make_unique<LoggingBulletRefill>();
}

Ports::~Ports() = default;

template <typename F>
void Ports::ForEachStandIn(F&& visit) const {
    std::apply(
        [&visit](const auto&... slots) {
            auto one = [&visit](const auto& s) {
                using P = typename std::decay_t<decltype(s.fallback)>::element_type;
                if (s.standIn != nullptr && !s.live.alive()) {
                    visit(P::kPortName, s.standIn);
                }
            };
            (one(slots), ...);
        },
        slots_);
}

std::vector<std::string> Ports::PortsOnStandIns() const {
    std::vector<std::string> names;
    ForEachStandIn([&names](const char* name, const char* /*missing*/) { names.emplace_back(name); });
    return names;
}

void Ports::WarnAboutStandIns() {
    if (warned_) {
        return;
    }
    // Set even if nothing is reported, so a port that loses its implementer later is not logged by
    // another call.
    warned_ = true;
    ForEachStandIn([](const char* name, const char* missing) {
        engine::log::Warning("port {} runs on a stand-in: {}", name, missing);
    });
}

}  // namespace reef
