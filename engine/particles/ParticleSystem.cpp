/*
 * Simulates an effect's particles from emission to death and converts its settings to and from
 * JSON. Update hands the frame's time to Simulate, which ages the live particles first, then
 * spends the time on the start delay and on stretches of the emission cycle. EmitInterval turns a
 * stretch into a count, and Emit turns the count into particles. Play, Stop and Clear steer this
 * through state_ and emissionDone_, as emission can be over while particles still live.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// Sums of 1/50 s steps fall just short of round values: a particle with a
// lifetime of one second must not outlive it by a frame.
constexpr float kAgeEpsilon = 1e-5f;
// A cycle shorter than this would make a long frame loop thousands of times.
constexpr double kMinDuration = 0.01;
// Rate sums of 1/50 s steps fall just short of whole numbers; a particle owed
// at exactly one second must not slip to the next frame.
constexpr double kCountEpsilon = 1e-7;

// Equal slices of z cover equal areas of a unit sphere, so an even z gives even directions; r is
// the circle's radius at that height. With z = 0.6, r = 0.8. The max keeps rounding from handing
// sqrt a negative number.
glm::vec3 RandomUnitVector(Random& random) {
    float z = random.Range(-1.0f, 1.0f);
    float phi = random.Range(0.0f, glm::two_pi<float>());
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("randomSeed", &ParticleSystem::randomSeed);
}

void ParticleSystem::Awake() {
    random_.InitState(randomSeed != 0 ? randomSeed
                                      : static_cast<uint32_t>(world().random().Range(1, 0x7fffffff)));
}

void ParticleSystem::OnEnable() {
    ActiveListed::OnEnable();
    if (playOnAwake) {
        Play();
    }
}

// Stop also takes the state out of Playing; otherwise the Play in the next OnEnable would return
// at once.
void ParticleSystem::OnDisable() {
    // A pooled effect comes back clean the next time it is handed out.
    Stop(ParticleStopBehavior::StopEmittingAndClear);
    ActiveListed::OnDisable();
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? world().time().unscaledDeltaTime : world().time().deltaTime);
}

void ParticleSystem::Play() {
    // A non-looping system whose last particles still live counts as playing too, so Play does
    // nothing until they are gone or Stop is called.
    if (state_ == State::Playing) {
        return;
    }
    CheckConfiguration();
    if (randomSeed != 0) {
        // A fixed seed replays the same effect on every Play, as a pooled effect should.
        random_.InitState(randomSeed);
    }
    state_ = State::Playing;
    emissionDone_ = false;
    cycleTime_ = 0;
    rateCarry_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    // Clearing comes first so that the state below goes straight to Stopped.
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        particles_.clear();
    }
    if (state_ == State::Stopped) {
        return;
    }
    emissionDone_ = true;
    state_ = particles_.empty() ? State::Stopped : State::Stopping;
}

void ParticleSystem::Clear() {
    particles_.clear();
    if (state_ != State::Stopped && emissionDone_) {
        state_ = State::Stopped;
    }
}

void ParticleSystem::CheckConfiguration() {
    // Only report sets this flag, so a configuration without complaints is checked again on the
    // next Play, while a reported one stays quiet from then on.
    if (configurationReported_) {
        return;
    }
    auto report = [this](std::string_view field, double value, std::string_view fix) {
        log::Warning("particle system {}: {} = {} is out of range; {}", path(), field, value, fix);
        configurationReported_ = true;
    };
    // Negated so that NaN, which fails the comparison, is reported too.
    if (!(duration >= kMinDuration)) {
        report("duration", duration, "using 0.01 s");
    }
    if (!(rateOverTime >= 0)) {
        report("rateOverTime", rateOverTime, "emitting none over time");
    }
    if (maxParticles < 0) {
        report("maxParticles", maxParticles, "emitting none");
    }
}

void ParticleSystem::Simulate(double seconds) {
    if (!(seconds > 0)) {
        // A time scale of 0 freezes the effect where it is.
        return;
    }
    AgeParticles(static_cast<float>(seconds));

    if (state_ == State::Playing && !emissionDone_) {
        double left = seconds;
        // Only time past the delay reaches the cycle: with 0.1 s of delay left, a 0.3 s step emits
        // for 0.2 s.
        if (delayLeft_ > 0) {
            double used = std::min(left, delayLeft_);
            delayLeft_ -= used;
            left -= used;
        }
        const double cycle =
            std::isfinite(duration) ? std::max<double>(duration, kMinDuration) : kMinDuration;
        // A step may cross the end of a cycle: with duration 1, cycleTime_ 0.9 and 0.3 s left, a
        // looping system emits for [0.9, 1), then for [0, 0.2).
        while (left > 0 && !emissionDone_) {
            double end = cycleTime_ + left;
            if (end < cycle) {
                EmitInterval(cycleTime_, end);
                cycleTime_ = end;
                break;
            }
            EmitInterval(cycleTime_, cycle);
            // Needs the old cycleTime_, so it must come before the reset below.
            left -= cycle - cycleTime_;
            if (loop) {
                cycleTime_ = 0;
            } else {
                cycleTime_ = cycle;
                emissionDone_ = true;
            }
        }
    }
    // Checked after emitting, so particles born in the last stretch keep the system from stopping.
    // A stopping system ends here too.
    if (state_ != State::Stopped && emissionDone_ && particles_.empty()) {
        state_ = State::Stopped;
    }
}

void ParticleSystem::AgeParticles(float dt) {
    glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0) {
        // Gravity pulls down in the world, whichever way the effect is turned.
        gravity = glm::inverse(transform()->rotation()) * gravity;
    }
    // Particles whose life would end within this step go before the move, so age stays below
    // lifetime for those that remain.
    auto dead = std::remove_if(particles_.begin(), particles_.end(),
                               [dt](const Particle& p) { return p.age + dt >= p.lifetime - kAgeEpsilon; });
    particles_.erase(dead, particles_.end());
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
}

void ParticleSystem::EmitInterval(double from, double to) {
    int count = 0;
    if (rateOverTime > 0 && std::isfinite(rateOverTime)) {
        // The fraction waits in rateCarry_: 10 per second in steps of 0.02 s owes 0.2 each time,
        // so the fifth step emits one particle.
        rateCarry_ += static_cast<double>(rateOverTime) * (to - from);
        double whole = std::floor(rateCarry_ + kCountEpsilon);
        // The epsilon can round up past the sum: 0.99999995 counts as 1, and the tiny negative
        // rest becomes 0.
        rateCarry_ = std::max(0.0, rateCarry_ - whole);
        count += static_cast<int>(whole);
    }
    for (const ParticleBurst& burst : bursts) {
        // The half-open test gives a burst on the border of two stretches to the later one alone,
        // so it cannot fire twice. Bursts need no order, and those sharing a time add up.
        if (burst.time >= from && burst.time < to && burst.count > 0) {
            count += burst.count;
        }
    }
    Emit(count);
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the room are dropped, not owed later: with maxParticles 1000 and 995 alive,
    // a count of 10 gives 5. If maxParticles was lowered below the live count, room is negative
    // and the loop does not run.
    const int room = std::max(0, maxParticles) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 direction(0, 0, 1);
        switch (shape) {
            case ParticleShapeType::Sphere: {
                direction = RandomUnitVector(random_);
                // The cube root fills the volume evenly: half the radius encloses an eighth of it,
                // and a draw of 0.125 lands at half.
                p.position = direction * (shapeRadius * std::cbrt(random_.value()));
                break;
            }
            case ParticleShapeType::Cone: {
                // Particles from the rim lean out by the full angle, those from the centre go straight.
                float phi = random_.Range(0.0f, glm::two_pi<float>());
                // The square root fills the base disc evenly. The same f sets the tilt: a draw of
                // 0.25 starts at half the radius and, with shapeAngle 25, leans 12.5 degrees.
                float f = std::sqrt(random_.value());
                float tilt = glm::radians(shapeAngle) * f;
                p.position = glm::vec3(std::cos(phi), std::sin(phi), 0.0f) * (f * shapeRadius);
                direction = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
                break;
            }
            case ParticleShapeType::Box: {
                p.position =
                    glm::vec3(random_.value() - 0.5f, random_.value() - 0.5f, random_.value() - 0.5f) *
                    shapeBoxSize;
                break;
            }
        }
        p.lifetime = startLifetime.Evaluate(random_);
        p.velocity = direction * startSpeed.Evaluate(random_);
        p.size = startSize.Evaluate(random_);
        p.rotation = startRotation.Evaluate(random_);
        p.color = startColor.Evaluate(random_);
        // Skips a zero, negative or NaN lifetime. The start values are drawn before this test, so
        // a skipped particle does not shift the random sequence for the next ones.
        if (!(p.lifetime > 0)) {
            continue;
        }
        // Converted once at birth, so later moves of the object leave these particles behind.
        if (world) {
            p.position = transform()->TransformPoint(p.position);
            p.velocity = transform()->TransformDirection(p.velocity);
        }
        particles_.push_back(p);
    }
}

// --- document fields ---------------------------------------------------------

bool FieldIO<ParticleBurst>::Read(ParticleBurst& out, const Json& v, ReadContext&) {
    // The count must be an integer, so 3.0 is refused. On failure out keeps its value.
    if (!v.is_object() || !v.contains("time") || !v["time"].is_number() || !v.contains("count") ||
        !v["count"].is_number_integer()) {
        return false;
    }
    out.time = v["time"].get<float>();
    out.count = v["count"].get<int>();
    return true;
}

Json FieldIO<ParticleBurst>::Write(const ParticleBurst& v, WriteContext&) {
    return Json{{"time", v.time}, {"count", v.count}};
}

namespace {

// Enum fields read either their name or their number.
template <typename E, size_t N>
bool ReadEnum(E& out, const Json& v, const std::array<const char*, N>& names) {
    // Valid numbers run from 0 to N - 1: for shapes 2 is Box and 3 is refused.
    if (v.is_number_integer()) {
        int i = v.get<int>();
        if (i < 0 || i >= static_cast<int>(N)) {
            return false;
        }
        out = static_cast<E>(i);
        return true;
    }
    if (v.is_string()) {
        for (size_t i = 0; i < N; ++i) {
            if (v.get<std::string>() == names[i]) {
                out = static_cast<E>(i);
                return true;
            }
        }
    }
    return false;
}

// A name's index is its enum value, so both lists must follow the order of the enumerators; Write
// looks names up without a range check.
constexpr std::array<const char*, 2> kSpaceNames{"Local", "World"};
constexpr std::array<const char*, 3> kShapeNames{"Sphere", "Cone", "Box"};

}  // namespace

bool FieldIO<ParticleSimulationSpace>::Read(ParticleSimulationSpace& out, const Json& v, ReadContext&) {
    return ReadEnum(out, v, kSpaceNames);
}
Json FieldIO<ParticleSimulationSpace>::Write(const ParticleSimulationSpace& v, WriteContext&) {
    return kSpaceNames[static_cast<size_t>(v)];
}
bool FieldIO<ParticleShapeType>::Read(ParticleShapeType& out, const Json& v, ReadContext&) {
    return ReadEnum(out, v, kShapeNames);
}
Json FieldIO<ParticleShapeType>::Write(const ParticleShapeType& v, WriteContext&) {
    return kShapeNames[static_cast<size_t>(v)];
}

void RegisterParticleTypes(ComponentRegistry& registry) {
    registry.Add<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
