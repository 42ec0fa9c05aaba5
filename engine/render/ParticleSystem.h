#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilderFwd.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace Engine {

// `count` particles at once, `time` seconds into each cycle of the system.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    static void Describe(StructFields<ParticleBurst>& fields);
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

// Particles simulated on the CPU in world space, in scaled game time, and drawn as
// camera-facing quads: soft round spots unless `round` is off (confetti, shards). They
// leave within `spread` degrees of the object's Forward(), fade from `startColor` to
// `endColor`, grow or shrink from `startSize` to `startSize * endSizeScale`, turn by
// `spin` degrees per second (alternate particles the other way) and fall by `gravity`
// (units per second squared). `additive` adds their light to what is behind them (fire,
// flashes, sparks) instead of covering it; `stretch` draws each one longer along its
// screen motion, by that many units per unit of speed (streaks). Directions and speeds
// come from the system's own generator, seeded by `seed`: an effect never draws from the
// game's shared one, so adding or removing sparks leaves every seeded run as it was.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;  // seconds per cycle: bursts repeat each cycle
    float rateOverTime = 10.0f;  // particles per second while playing
    std::vector<ParticleBurst> bursts;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    // Each particle's speed is startSpeed times 1 - v .. 1 (0: all alike).
    float speedVariation = 0.0f;
    float startSize = 0.2f;
    Color startColor;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSizeScale = 1.0f;
    bool round = true;
    float spin = 0.0f;
    bool additive = false;
    float stretch = 0.0f;
    int seed = 0;
    // Non-empty: each particle takes one of these colours in turn, keeping the fade's alpha
    // (confetti in several colours).
    std::vector<Color> palette;
    float spread = 25.0f;
    float gravity = 0.0f;
    int maxParticles = 1000;

    static void Describe(TypeBuilder& type);

    // Starts (or restarts) a cycle from its beginning.
    void Play();
    // Stops emitting; the particles already out live out their lifetime unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    std::size_t ParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // The colour of a particle of this age share (0 new, 1 about to go).
    glm::vec4 ColorAt(float ageShare) const;
    float SizeAt(float ageShare) const;
    // The colour of the `index`th particle at that age share, palette applied.
    glm::vec4 ColorAt(float ageShare, std::size_t index) const;

    // Advances the simulation; OnUpdate calls it with the frame's scaled delta.
    void Simulate(float deltaTime);

protected:
    void OnEnabled() override;
    void OnUpdate() override;

private:
    void EmitBursts(float from, float to);

    std::vector<Particle> particles_;
    float cycleTime_ = 0.0f;
    float pending_ = 0.0f;  // fraction of a particle owed by the rate
    bool playing_ = false;
    bool awoken_ = false;
    Random random_{0x5AC7u};
    int seededWith_ = 0;
};

}  // namespace Engine
