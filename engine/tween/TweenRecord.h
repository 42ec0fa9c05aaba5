#pragma once

// Internal to the tween service: the pooled records behind the handles.

#include <cmath>
#include <cstddef>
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
inline constexpr std::uint8_t kNoLane = 0xFF;

// Durations, delays and insertion times: NaN, infinities and negatives all mean "none".
inline float NonNegative(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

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
    kHasGetter = 1 << 13,  // the getter has not been read yet (it is dropped once read)
    // Kept through a kill until the slot is recycled, so recycling touches the cold
    // record only when something there needs tearing down. A getter that owns nothing
    // is left behind in the cold record: the next tween there overwrites it, and only
    // kHasGetter says whether the one there is live.
    kColdDirty = 1 << 14,   // callbacks, id, custom ease, sequence items or a setter kept there
    kGetterOwns = 1 << 15,  // the held getter has a destructor to run
};

enum CallbackKind : std::uint8_t { kOnStart, kOnUpdate, kOnStepComplete, kOnComplete, kOnKill, kCallbackKinds };

// Calls a setter stored in a record's inline word (or through it, see ColdRecord).
// The value goes by value: four floats travel in two registers.
using SetterInvoker = void (*)(void* word, TweenValue value);

// What the update loop reads every frame for a listed tween: 40 bytes, so a hundred
// thousand of them stream through the cache in a few megabytes. A plain float tween that
// has settled into a lane (TweenLane.h) is not read at all until it leaves; meanwhile
// `position` is stale.
struct HotRecord {
    std::uint16_t flags = 0;
    Kind kind = Kind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Normal;
    std::uint8_t callbackMask = 0;  // bit per CallbackKind that has callbacks
    std::uint8_t lanes = 4;         // lanes of the value that matter
    float duration = 0;
    // Seconds into the current loop. Frame times are summed in double precision, as the
    // lanes' clocks do, so a tween ends on the same frame and shows the same values
    // whichever path runs it (in single precision sixty steps of 1/60 stay short of 1).
    double position = 0;
    SetterInvoker invoke = nullptr;
    // A setter whose captures fit 8 bytes lives here; otherwise a pointer to
    // ColdRecord::setter does.
    alignas(8) unsigned char word[8] = {};
};
static_assert(sizeof(HotRecord) == 40);
static_assert(offsetof(HotRecord, flags) == 0 && offsetof(HotRecord, kind) == 2 && offsetof(HotRecord, ease) == 3 &&
              offsetof(HotRecord, loopType) == 4 && offsetof(HotRecord, updateType) == 5 &&
              offsetof(HotRecord, callbackMask) == 6 && offsetof(HotRecord, lanes) == 7);

// What a tween needs on its slower paths: loops, delay, the whole value, the handle check.
struct WarmRecord {
    TweenValue start;
    TweenValue end;
    std::int32_t loops = 1;  // -1: endless
    std::int32_t completedLoops = 0;
    float delay = 0;
    double delayElapsed = 0;  // summed like HotRecord::position
    EaseParameters easeParameters;
    std::uint32_t generation = 1;
    std::uint8_t listed = 0;  // bit per update list holding an entry for this slot
    std::uint8_t lane = kNoLane;  // the lane running it (see TweenLane.h)
    bool wordMovable = true;      // the setter in HotRecord::word may be copied bytewise
    std::uint32_t laneEntry = 0;
    ObjectId target;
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
    TweenSetter setter;                     // a setter too large for HotRecord::word
    void (*destroyInline)(void*) = nullptr;  // destroys a non-trivial setter in the word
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
