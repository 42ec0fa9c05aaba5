#pragma once

// Internal to the tween service: the pooled records behind the handles.

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseCurve.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenValue.h"

namespace Engine::TweenDetail {

inline constexpr std::uint32_t kNone = ~0u;

enum class Kind : std::uint8_t { Value, Alpha, Quaternion, Punch, Shake, Jump, Sequence, Call };

enum Flag : std::uint16_t {
    kAlive = 1 << 0,
    kPlaying = 1 << 1,
    kStarted = 1 << 2,
    kDelayDone = 1 << 3,
    kComplete = 1 << 4,
    kBackwards = 1 << 5,
    kAutoKill = 1 << 6,
    kRelative = 1 << 7,
    kUnscaled = 1 << 8,
    kNested = 1 << 9,     // owned by a sequence, driven by it, never listed
    kFreshLoop = 1 << 10, // a sequence's loop starts: callbacks at time 0 are due
    kHasTarget = 1 << 11,
    kKilling = 1 << 12,
};

enum CallbackKind : std::uint8_t { kOnStart, kOnUpdate, kOnStepComplete, kOnComplete, kOnKill, kCallbackKinds };

// What the update loop reads every frame, packed into two cache lines.
struct alignas(64) HotRecord {
    std::uint32_t generation = 1;
    std::uint16_t flags = 0;
    Kind kind = Kind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Normal;
    std::uint8_t listed = 0;        // bit per update list holding an entry for this slot
    std::uint8_t callbackMask = 0;  // bit per CallbackKind that has callbacks
    float duration = 0;
    float position = 0;  // seconds into the current loop
    float delay = 0;
    float delayElapsed = 0;
    std::int32_t loops = 1;  // -1: endless
    std::int32_t completedLoops = 0;
    EaseParameters easeParameters;
    ObjectId target;
    TweenValue start;
    TweenValue end;
    TweenSetter setter;
};

struct SequenceItem {
    float start = 0;
    float length = 0;
    std::uint32_t index = kNone;  // nested tween slot, or kNone for a callback
    std::uint32_t generation = 0;
    std::uint32_t callback = kNone;  // callback node
};

// What only starting, callbacks, ids and the special kinds need.
struct ColdRecord {
    TweenGetter getter;
    std::uint32_t head[kCallbackKinds] = {kNone, kNone, kNone, kNone, kNone};
    std::uint32_t tail[kCallbackKinds] = {kNone, kNone, kNone, kNone, kNone};
    std::string stringId;
    int intId = 0;
    std::uint8_t idKind = 0;  // 0 none, 1 string, 2 int
    bool useCurve = false;
    EaseFunction easeFunction;
    EaseCurve curve;
    // Punch: vector = punch, count = vibrato, a = elasticity.
    // Shake: vector = strength, count = vibrato, a = randomness, flag = fade out.
    // Jump: a = power, count = jumps.
    glm::vec3 shapeVector{0};
    float shapeA = 0;
    int shapeCount = 0;
    bool shapeFlag = false;
    std::vector<glm::vec3> shakeOffsets;
    std::vector<SequenceItem> items;  // sorted by start time, stable
    float lastItemStart = 0;          // where Join places the next tween
    std::uint32_t parent = kNone;
};

struct CallbackNode {
    TweenCallback callback;
    std::uint32_t next = kNone;
};

}  // namespace Engine::TweenDetail
