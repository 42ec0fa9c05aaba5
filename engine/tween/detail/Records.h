#pragma once

// Internal to the tween service: the pooled records behind the handles. Every tween is
// one slot index into three pools of records, split by how often an update reads them
// (hot: every frame; warm: on the slower paths; cold: starting, callbacks, ids, shapes).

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
#include "engine/tween/detail/PackedSetter.h"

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

// WarmRecord::listed and HotRecord::callbackMask hold one bit per list and per kind.
constexpr std::uint8_t ListBit(UpdateType type) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(type)); }
constexpr std::uint8_t CallbackBit(CallbackKind kind) { return static_cast<std::uint8_t>(1u << kind); }

// What the update loop reads every frame for a listed tween: 40 bytes, so a hundred
// thousand of them stream through the cache in a few megabytes. A plain float tween that
// has settled into a lane (Lane.h) is not read at all until it leaves; meanwhile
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
static_assert(sizeof(HotRecord::word) == PackedSetter::kWordSize);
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
    std::uint8_t lane = kNoLane;  // the lane running it (see Lane.h)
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

// The settings of the shaped kinds; each field serves the kinds named beside it and is
// left alone by the others. Amounts that are not finite are stored as 0.
struct ShapeSettings {
    glm::vec3 amount{0};   // Punch: the punch; Shake: the strength
    int vibrato = 0;       // Punch, Shake: oscillations over the whole tween
    float elasticity = 0;  // Punch: how far it swings back past the start
    float randomness = 0;  // Shake: degrees of spread between successive directions
    bool fadeOut = false;  // Shake: the offsets shrink towards the end
    float power = 0;       // Jump: height of the hops
    int jumps = 0;         // Jump
};

// What only starting, callbacks, ids and the special kinds need.
struct ColdRecord {
    TweenGetter getter;
    TweenSetter setter;                     // a setter too large for HotRecord::word
    void (*destroyInline)(void*) noexcept = nullptr;  // destroys a non-trivial setter in the word
    std::uint32_t head[kCallbackKinds] = {kNone, kNone, kNone, kNone, kNone};
    std::uint32_t tail[kCallbackKinds] = {kNone, kNone, kNone, kNone, kNone};
    std::string stringId;
    int intId = 0;
    std::uint8_t idKind = 0;  // 0 none, 1 string, 2 int
    bool useCurve = false;
    EaseFunction easeFunction;
    EaseCurve curve;
    ShapeSettings shape;
    std::vector<glm::vec3> shakeOffsets;  // drawn when a shake starts
    std::vector<SequenceItem> items;  // sorted by start time, stable
    float lastItemStart = 0;          // where Join places the next tween
    std::uint32_t parent = kNone;
};

struct CallbackNode {
    TweenCallback callback;
    std::uint32_t next = kNone;
};

}  // namespace Engine::TweenDetail
