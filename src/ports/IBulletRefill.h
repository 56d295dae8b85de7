#pragma once
// What the stage screen's special-bullet counters (shooting's StartBullet)
// need of the refill panel (ui's ShowArrow), which sits above them: open it
// for one stock slot. The menu controller installs itself in the world's Ports
// while it lives; the counters live on its stage page, so with no menu nobody
// asks, and a stray request is logged.

namespace reef {

class IBulletRefill {
public:
    static constexpr const char* kPortName = "IBulletRefill";
    virtual ~IBulletRefill() = default;
    // Opens the refill panel for special-bullet stock `slot` (0 capture, 1 bait, 2 blast).
    virtual void OpenRefill(int /*slot*/) {}
};

}  // namespace reef
