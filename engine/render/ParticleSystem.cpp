#include "engine/render/ParticleSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void ParticleSystem::Describe(TypeBuilder& type) {
    type.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("round", &ParticleSystem::round)
        .Field("spin", &ParticleSystem::spin)
        .Field("additive", &ParticleSystem::additive)
        .Field("stretch", &ParticleSystem::stretch)
        .Field("speedVariation", &ParticleSystem::speedVariation)
        .Field("seed", &ParticleSystem::seed)
        .Field("palette", &ParticleSystem::palette)
        .Field("spread", &ParticleSystem::spread)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("maxParticles", &ParticleSystem::maxParticles);
}

void ParticleSystem::OnEnabled() {
    // Only the first enabling can start playback; disabling and enabling again does not restart
    // the system.
    if (awoken_) return;
    awoken_ = true;
    if (playOnAwake) Play();
}

void ParticleSystem::OnUpdate() { Simulate(Runtime::Current().GetTime().DeltaTime()); }

void ParticleSystem::Play() {
    playing_ = true;
    cycleTime_ = 0.0f;
    pending_ = 0.0f;
    // Bursts at the very start of a cycle go out on the first frame.
    EmitBursts(-1.0f, 0.0f);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    pending_ = 0.0f;
    if (clear) Clear();
}

// The interval excludes from and includes to, so back-to-back steps neither miss nor repeat a
// burst. Passing -1 as from lets a burst at time 0 through.
void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& burst : bursts)
        if (burst.time > from && burst.time <= to) Emit(burst.count);
}

void ParticleSystem::Emit(int count) {
    if (seed != seededWith_) {
        seededWith_ = seed;
        random_.Seed(0x5AC7u ^ static_cast<std::uint32_t>(seed));
    }
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const float spreadRadians = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    // One allocation for a burst, not one per doubling (a pooled system keeps it), and
    // still doubling for a steady trickle.
    if (count > 0 && maxParticles > 0) {
        const std::size_t most = static_cast<std::size_t>(maxParticles);
        const std::size_t wanted = std::min(particles_.size() + static_cast<std::size_t>(count), most);
        if (wanted > particles_.capacity()) particles_.reserve(std::min(std::max(wanted, 2 * particles_.capacity()), most));
    }
    const float variation = std::clamp(speedVariation, 0.0f, 1.0f);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction in the cone: uniform around the axis, up to `spread` from it.
        const float around = random_.Range(0.0f, 6.2831853f);
        const float away = random_.Range(0.0f, spreadRadians);
        const float speed = variation > 0.0f ? startSpeed * (1.0f - random_.Range(0.0f, variation)) : startSpeed;
        const glm::vec3 local(std::sin(away) * std::cos(around), std::sin(away) * std::sin(around), std::cos(away));
        particles_.push_back({origin, rotation * local * speed, 0.0f, std::max(startLifetime, 1e-3f)});
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime < 0.0f) deltaTime = 0.0f;
    for (Particle& p : particles_) {
        p.age += deltaTime;
        p.velocity.y -= gravity * deltaTime;
        p.position += p.velocity * deltaTime;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_ || deltaTime == 0.0f) return;

    const float cycle = std::max(duration, 1e-3f);
    float from = cycleTime_;
    float to = cycleTime_ + deltaTime;
    // Emitting only while the cycle lasts: a one-shot system stops at its end.
    float emitting = deltaTime;
    // A one-shot system with duration 5 at 4.9 seconds and a step of 0.3 emits for the last 0.1
    // seconds only.
    if (!looping && to >= cycle) emitting = std::max(0.0f, cycle - from);
    pending_ += rateOverTime * emitting;
    // Whole particles go out and the fraction carries over: at 10 per second and 0.016-second
    // steps, 0.16 is owed per step, so the seventh step emits one and keeps 0.12.
    const int owed = static_cast<int>(std::floor(pending_));
    pending_ -= static_cast<float>(owed);
    Emit(owed);
    // One pass per cycle touched by the step. With duration 5, a looping step from 4.9 to 5.2
    // fires bursts in 4.9 to 5, then wraps and fires those from 0 to 0.2.
    while (true) {
        EmitBursts(from, std::min(to, cycle));
        if (to < cycle) break;
        if (!looping) {
            playing_ = false;
            break;
        }
        to -= cycle;
        from = -1.0f;  // a burst at 0 belongs to the new cycle
    }
    cycleTime_ = playing_ ? to : 0.0f;
}

glm::vec4 ParticleSystem::ColorAt(float ageShare) const {
    return Color::Lerp(startColor, endColor, std::clamp(ageShare, 0.0f, 1.0f)).ToVec4();
}

glm::vec4 ParticleSystem::ColorAt(float ageShare, std::size_t index) const {
    const glm::vec4 faded = ColorAt(ageShare);
    if (palette.empty()) return faded;
    const glm::vec4 own = palette[index % palette.size()].ToVec4();
    // The palette replaces the faded colour but the alphas multiply: 0.5 and 0.5 give 0.25.
    return {own.r, own.g, own.b, own.a * faded.a};
}

float ParticleSystem::SizeAt(float ageShare) const {
    // Start size 0.2 with end scale 3 gives 0.4 at half age.
    return startSize * (1.0f + (endSizeScale - 1.0f) * std::clamp(ageShare, 0.0f, 1.0f));
}

void ParticleBurst::Describe(StructFields<ParticleBurst>& fields) {
    fields.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

}  // namespace Engine
