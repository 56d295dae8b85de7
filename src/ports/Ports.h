#pragma once
// The ports between subsystems, in one world service. A port is an interface
// that a lower subsystem calls and a higher (or later) one implements: the
// implementer installs itself here while it lives, and callers reach it with
// Port<I>(world). The service holds a handle, so an implementer that is
// destroyed drops out by itself.
//
// While no implementer is live a port answers with its fallback. For some,
// nobody being there is normal (no battle screen outside a battle) and the
// fallback quietly does nothing or the least that keeps the game going; the
// others run on a stand-in, missing something the player would see, and
// WarnAboutStandIns names those once at start-up (the fish bowl lives in the
// menu, so a stage started without it runs on stand-ins for it).

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "src/ports/IBattleScreen.h"
#include "src/ports/IBulletRefill.h"
#include "src/ports/ICaptureBowl.h"
#include "src/ports/IGameManagerLink.h"
#include "src/ports/IMainMenu.h"
#include "src/ports/IResultsFishBowl.h"
#include "src/ports/IStagePanel.h"

namespace reef {

class Ports {
public:
    explicit Ports(engine::World& world);
    ~Ports();
    Ports(const Ports&) = delete;
    Ports& operator=(const Ports&) = delete;

    // The live implementer of port P, or its fallback.
    template <typename P>
    P& Get() {
        Slot<P>& s = slot<P>();
        if (P* live = s.live.get()) {
            return *live;
        }
        return *s.fallback;
    }
    template <typename P>
    bool IsLive() const {
        return slot<P>().live.alive();
    }
    // `implementer` must be an engine::Object (a component, or a test's
    // double); it answers until it is destroyed or uninstalls itself. A later
    // install replaces an earlier one.
    template <typename P>
    void Install(P* implementer) {
        slot<P>().live = engine::Ref<P>(implementer);
    }
    // Back to the fallback, if `implementer` is the one installed.
    template <typename P>
    void Uninstall(P* implementer) {
        Slot<P>& s = slot<P>();
        if (s.live.get() == implementer) {
            s.live.reset();
        }
    }

    // The names of the ports that answer with a stand-in right now ("ICaptureBowl").
    std::vector<std::string> PortsOnStandIns() const;
    // One warning for each of them, the first time it is called in this world.
    void WarnAboutStandIns();

private:
    template <typename P>
    struct Slot {
        engine::Ref<P> live;
        std::unique_ptr<P> fallback;
        // What the player misses while the fallback answers, when it is a
        // stand-in; null when the fallback is all the port needs with nobody there.
        const char* standIn = nullptr;
    };
    // visit(name, what the player misses) for each port on a stand-in.
    template <typename F>
    void ForEachStandIn(F&& visit) const;
    template <typename P>
    Slot<P>& slot() {
        return std::get<Slot<P>>(slots_);
    }
    template <typename P>
    const Slot<P>& slot() const {
        return std::get<Slot<P>>(slots_);
    }

    // Every port of the game.
    std::tuple<Slot<IBattleScreen>, Slot<IMainMenu>, Slot<IStagePanel>, Slot<IGameManagerLink>,
               Slot<ICaptureBowl>, Slot<IResultsFishBowl>, Slot<IBulletRefill>>
        slots_;
    bool warned_ = false;
};

// The live implementer of port P in `world`, or its fallback.
template <typename P>
P& Port(engine::World& world) {
    return world.Service<Ports>().Get<P>();
}

template <typename P>
void InstallPort(engine::World& world, P* implementer) {
    world.Service<Ports>().Install<P>(implementer);
}

// Safe in OnDisable and OnDestroy while the world is being torn down.
template <typename P>
void UninstallPort(engine::World& world, P* implementer) {
    if (Ports* ports = world.FindService<Ports>()) {
        ports->Uninstall<P>(implementer);
    }
}

}  // namespace reef
