#pragma once

#include <cstdint>
#include <random>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"

namespace PaperRoute {

// The limits of a person's hand and eye, put on the built-in player so that its results
// approximate real players: it notices a thing a reaction time after it came into view,
// overlooks some attackers altogether, aims worse the farther the target, and taps only so
// often. Its draws come from its own generator seeded from the run's seed, never from the
// game's shared one: the game then draws exactly what it would under a real finger, and a
// recording of the run replays without this player present.
class HumanHand {
public:
    // skill 0..1: 0 a first-time player, 1 close to the perfect player.
    HumanHand(float skill, std::uint32_t seed);

    float Skill() const { return skill_; }

    // Whether the hand is ready for another throw at unscaled time `now`.
    bool Ready(float now) const { return now >= readyAt_; }
    // Whether the thing `key` has been in view long enough to be acted on; the first call
    // for a key starts its reaction time (and decides whether a threat is overlooked).
    bool Notices(Engine::ObjectId key, bool threat, float now);
    // Where the finger lands when aiming at `point`, `depth` world units away.
    glm::vec2 Aim(glm::vec2 point, float depth);
    // A throw went out at `now`: the next waits for the tap-rate limit.
    void Thrown(float now);
    // A new scene: everything in view is new.
    void Reset();

    // The model's figures for this skill, for the report and tests.
    float MeanReaction() const;
    float AimSpread(float depth) const;  // pixels, one standard deviation
    float MissedThreatChance() const;
    float MaxTapsPerSecond() const;

private:
    static std::uint64_t Key(Engine::ObjectId id) { return (std::uint64_t{id.index} << 32) | id.generation; }
    struct Sighting {
        float noticeAt = 0;
        bool overlooked = false;
    };
    float skill_;
    std::mt19937 random_;
    std::unordered_map<std::uint64_t, Sighting> seen_;
    float readyAt_ = 0;
};

}  // namespace PaperRoute
