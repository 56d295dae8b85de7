#pragma once
// Particle logic of an effect: emission over time and in bursts, start values,
// gravity and lifetime. Drawing is the renderer's job; it reads particles().
//
// States: playing (emitting, or waiting out its start delay, or a finished
// non-looping cycle whose particles still live), stopping (Stop was called,
// particles still live), stopped (no emission left and no particle alive).
// Time is scaled game time unless useUnscaledTime is set.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ActiveSet.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/particles/MinMax.h"

namespace engine {

struct Particle {
    // In the system's local space or in world space, as simulationSpace says.
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 1;
    glm::vec4 color{1.0f};
    // Degrees about the view axis, for billboards.
    float rotation = 0;
    // Seconds lived so far and seconds it lives in all.
    float age = 0;
    float lifetime = 1;
};

struct ParticleBurst {
    // Seconds into each cycle; a burst at or past the duration never fires.
    float time = 0;
    int count = 0;
    bool operator==(const ParticleBurst&) const = default;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Sphere, Cone, Box };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// Listed while enabled and active (ActiveSet<ParticleSystem>): the renderer draws its particles.
class ParticleSystem : public ActiveListed<ParticleSystem> {
public:
    // --- configuration (document fields) ---
    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // plays each time the object is enabled, as pooled effects need
    float startDelay = 0;     // seconds before the first cycle, once per Play
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxFloat startRotation{0.0f};  // degrees
    MinMaxColor startColor{glm::vec4(1.0f)};
    float gravityModifier = 0;  // multiples of 9.81 m/s² pulling down world y
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    ParticleShapeType shape = ParticleShapeType::Cone;
    float shapeRadius = 1;         // sphere and cone base
    float shapeAngle = 25;         // cone half angle, degrees
    glm::vec3 shapeBoxSize{1.0f};  // box edges
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    // 0 takes a seed from the world's random source when the system wakes; any
    // other value restarts the same sequence on every Play.
    uint32_t randomSeed = 0;

    static void Reflect(TypeBuilder<ParticleSystem>& t);

    // --- control ---
    // Starts emitting; a stopped (or stopping) system starts a new cycle from
    // its start delay. Playing an already playing system changes nothing.
    void Play();
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle; emission goes on if playing.
    void Clear();
    // Advances the simulation by `seconds` now, as a frame would.
    void Simulate(double seconds);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isEmitting() const { return state_ == State::Playing && !emissionDone_; }
    bool isStopped() const { return state_ == State::Stopped; }
    // Seconds into the current cycle (after the start delay).
    double time() const { return cycleTime_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Stopping };

    void AgeParticles(float dt);
    // Emits what the cycle interval [from, to) owes: rate and bursts.
    void EmitInterval(double from, double to);
    void Emit(int count);
    void CheckConfiguration();

    State state_ = State::Stopped;
    std::vector<Particle> particles_;
    double delayLeft_ = 0;
    double cycleTime_ = 0;
    double rateCarry_ = 0;  // fractional particles owed by the rate
    bool emissionDone_ = false;
    bool configurationReported_ = false;
    Random random_;
};

// Adds the particle component types, with their document fields.
void RegisterParticleTypes(ComponentRegistry& registry);

template <>
struct FieldIO<ParticleBurst> {
    static bool Read(ParticleBurst& out, const Json& v, ReadContext&);
    static Json Write(const ParticleBurst& v, WriteContext&);
};
template <>
struct FieldIO<ParticleSimulationSpace> {
    static bool Read(ParticleSimulationSpace& out, const Json& v, ReadContext&);
    static Json Write(const ParticleSimulationSpace& v, WriteContext&);
};
template <>
struct FieldIO<ParticleShapeType> {
    static bool Read(ParticleShapeType& out, const Json& v, ReadContext&);
    static Json Write(const ParticleShapeType& v, WriteContext&);
};

}  // namespace engine
