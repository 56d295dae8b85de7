#pragma once
// A slow random walk between 0.8 and 1.2 at 0.02 per second, used by Shaking
// to make scenery breathe and wobble.

namespace engine {
class Random;
}

namespace reef {

class lerpdata {
public:
    static constexpr float kMin = 0.8f;
    static constexpr float kMax = 1.2f;
    // Units per second of scaled time.
    static constexpr float kRate = 0.02f;

    explicit lerpdata(engine::Random& random);

    float now = 1;
    float next = 1;
    // The walk is heading down (next < now).
    bool isbig = false;

    // Advances by `deltaTime` seconds and returns the new value.
    float update(float deltaTime);

private:
    void NewTarget();
    engine::Random* random_;
};

}  // namespace reef
