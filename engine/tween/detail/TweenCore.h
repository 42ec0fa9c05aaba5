#pragma once

// Internal to the tween service: the pools, update lists and lanes behind TweenService,
// and everything that advances a tween. See "Tween internals" in docs/engine.md.
//
// The slots themselves are a RecordPool (RecordPool.h); the members here are defined by
// concern:
//   TweenCore.cpp    making, handles, when slots are recycled, kill-all and clear
//   UpdatePass.cpp   the update lists and the lanes: one frame's pass
//   Playback.cpp     advancing, completing, restarting and killing one record
//   Callbacks.cpp    callback lists, and the guard around every call into user code
//   Sequences.cpp    building sequences and moving their timelines
//   IdQueries.cpp    what acts on every tween of an id

#include <algorithm>
#include <cstdint>
#include <exception>
#include <glm/vec3.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GuardedCall.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/detail/Lane.h"
#include "engine/tween/detail/PackedSetter.h"
#include "engine/tween/detail/RecordPool.h"
#include "engine/tween/detail/Records.h"

namespace Engine {
class Runtime;
}

namespace Engine::TweenDetail {

// Which piece of user code a guarded call runs, for the error line when it fails.
enum class UserCode : std::uint8_t { OnStart, OnUpdate, OnStepComplete, OnComplete, OnKill, Getter, Setter, Ease, Callback };

// What makes it safe for user code (getters, setters, callbacks, destructors of their
// captures) to call back into the service at any time: records never move, and a killed
// slot is recycled only once no call of the service that may run user code is in progress.
struct Reentry {
    int depth = 0;       // such calls in progress; recycling waits for 0
    int sweeps = 0;      // passes over every slot (kill-all, by id): while > 0 new tweens take fresh slots
    bool listRunning[4] = {false, false, false, false};  // an update list's pass does not nest
    bool releaseRequested = false;  // Clear() gives the pools back once depth is 0
};

class TweenCore {
public:
    using Hot = HotRecord;
    using Warm = WarmRecord;
    using Cold = ColdRecord;

    struct IdKey {
        bool isInt;
        int intId;
        std::string_view stringId;
    };

    // A call of the service that may run user code: recycling waits until the outermost
    // one ends, and that one recycles.
    class CallScope {
    public:
        explicit CallScope(TweenCore& core) : core_(core) { ++core_.reentry_.depth; }
        ~CallScope() {
            if (--core_.reentry_.depth == 0) core_.FlushPending();
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        TweenCore& core_;
    };

    // A pass over every slot: new tweens made by its callbacks take fresh slots, so that
    // the pass neither visits nor skips them.
    class SweepScope {
    public:
        explicit SweepScope(TweenCore& core) : call_(core), core_(core) { ++core_.reentry_.sweeps; }
        ~SweepScope() { --core_.reentry_.sweeps; }
        SweepScope(const SweepScope&) = delete;
        SweepScope& operator=(const SweepScope&) = delete;

    private:
        CallScope call_;
        TweenCore& core_;
    };

    explicit TweenCore(Runtime& runtime) : runtime_(runtime) {}
    ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- making (TweenCore.cpp)
    Tween MakeValue(Kind kind, TweenGetter&& getter, PackedSetter&& setter, const TweenValue& end, int lanes,
                    float duration, ObjectId target) {
        return Allocate(kind, std::move(getter), std::move(setter), end, lanes, duration, target);
    }
    Tween MakePunch(TweenGetter&& getter, PackedSetter&& setter, glm::vec3 punch, int vibrato, float elasticity,
                    float duration, ObjectId target);
    Tween MakeShake(TweenGetter&& getter, PackedSetter&& setter, glm::vec3 strength, int vibrato, float randomness,
                    bool fadeOut, float duration, ObjectId target);
    Tween MakeJump(TweenGetter&& getter, PackedSetter&& setter, const TweenValue& end, float power, int jumps,
                   float duration, ObjectId target);
    Sequence MakeSequence();
    Tween MakeDelayedCall(float delay, TweenCallback&& callback, bool unscaled);

    // --- handles: the slot of a live tween, or kNone
    std::uint32_t Resolve(const Tween& tween) const;
    std::uint32_t ResolveControllable(const Tween& tween) const;  // not nested in a sequence
    Tween HandleOf(std::uint32_t index) const { return {index, pool_.warm[index].generation}; }

    Hot& HotOf(std::uint32_t index) { return pool_.hot[index]; }
    Warm& WarmOf(std::uint32_t index) { return pool_.warm[index]; }
    Cold& ColdOf(std::uint32_t index) { return pool_.cold[index]; }
    const Hot& HotOf(std::uint32_t index) const { return pool_.hot[index]; }
    const Warm& WarmOf(std::uint32_t index) const { return pool_.warm[index]; }

    int AliveCount() const { return alive_; }
    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    void SetDefaultAutoKill(bool autoKill) { defaultAutoKill_ = autoKill; }
    void SetDefaultAutoPlay(bool autoPlay) { defaultAutoPlay_ = autoPlay; }

    // --- all tweens (TweenCore.cpp)
    int KillAll(bool complete);
    void Clear();
    std::vector<Tween> PausePlaying();

    // --- one frame of one update list (UpdatePass.cpp)
    void UpdateList(UpdateType type, float delta, float unscaledDelta);
    // Puts a tween in `type`'s list unless it is there already.
    void List(std::uint32_t index, UpdateType type);
    // Takes a tween out of its lane before anything but time changes it, and lists it
    // again; one the running pass has not reached yet is still advanced by it.
    void Unlane(std::uint32_t index);
    double PositionOf(std::uint32_t index) const;  // also for a tween in a lane

    // --- one record (Playback.cpp)
    void DoComplete(std::uint32_t index);
    void DoRestart(std::uint32_t index, bool includeDelay);
    void DoKill(std::uint32_t index, bool callbacks);

    // --- callbacks (Callbacks.cpp)
    void AddCallback(std::uint32_t index, CallbackKind kind, TweenCallback callback);

    // --- sequence building (Sequences.cpp)
    bool CanAddTo(std::uint32_t sequence, const char* what);
    void AddNested(std::uint32_t sequence, float time, const Tween& tween, bool prepend);
    void AddCallbackItem(std::uint32_t sequence, float time, TweenCallback callback);

    // --- by id (IdQueries.cpp); each returns how many tweens it hit
    int Kill(const IdKey& key, bool complete);
    int Complete(const IdKey& key);
    int Restart(const IdKey& key);
    int Pause(const IdKey& key);
    int Play(const IdKey& key);
    std::vector<Tween> Find(const IdKey& key);
    bool IsTweening(const IdKey& key);  // an active tween with the id is playing

private:
    // TweenCore.cpp
    // A live, listed record with the service's defaults; the first form is a tween with a
    // setter towards `end` (`lanes` of it matter), the second one sets nothing.
    Tween Allocate(Kind kind, TweenGetter&& getter, PackedSetter&& setter, const TweenValue& end, int lanes,
                   float duration, ObjectId target);
    std::uint32_t Allocate(Kind kind, TweenGetter&& getter, float duration, ObjectId target);
    std::uint32_t NewRecord(Kind kind, TweenGetter&& getter, const TweenValue& end, int lanes, float duration,
                            ObjectId target);
    void StoreSetter(std::uint32_t index, PackedSetter&& setter);
    void FlushPending();
    void ReleaseAll();

    // UpdatePass.cpp. A tween in a lane is not in its update list, and its record's
    // position is stale until it leaves.
    void EnterLane(std::uint32_t index, UpdateType type);
    void RunLane(Lane& lane, UpdateType type, float delta);
    // Runs the lane's entries from `k` while their ease is E; returns where it stopped.
    template <Ease E>
    std::uint32_t RunSpan(Lane& lane, UpdateType type, float delta, std::uint32_t k);
    void LeaveLane(std::uint32_t index);  // without listing it again

    // Playback.cpp
    void Step(std::uint32_t index, float delta);
    bool StartRecord(std::uint32_t index);
    void AdvanceBy(std::uint32_t index, float delta);
    void MoveTo(std::uint32_t index, std::int32_t loop, double position, bool quiet);
    void Report(std::uint32_t index, std::uint32_t generation, int loopsCrossed, bool completed, bool quiet);
    void Render(std::uint32_t index);
    void Apply(std::uint32_t index, const TweenValue& value);
    float EasedProgress(std::uint32_t index, float t);
    bool TargetAlive(std::uint32_t index) const;

    // Callbacks.cpp
    // Calls the callbacks of one kind; false when the tween died meanwhile.
    bool Fire(std::uint32_t index, CallbackKind kind);
    // Runs user code of the tween in `index`; an exception escaping it is logged in the
    // engine's one format for failed calls (naming the tween's target), and play goes on.
    // `target` is taken before the call, which may kill the tween or destroy the target.
    template <class F>
    [[gnu::always_inline]] void Guarded(std::uint32_t index, UserCode code, F&& call) {
        const Kind kind = pool_.hot[index].kind;
        const ObjectId target = pool_.warm[index].target;
        GuardCall(std::forward<F>(call), [&](const std::exception* error) { ReportFailure(kind, code, target, error); });
    }
    // The same for a tween on a path that only runs tweens without a target.
    template <class F>
    [[gnu::always_inline]] static void GuardedWithoutTarget(UserCode code, F&& call) {
        GuardCall(std::forward<F>(call), [&](const std::exception* error) { ReportFailure(Kind::Value, code, {}, error); });
    }
    [[gnu::cold]] static void ReportFailure(Kind kind, UserCode code, ObjectId target, const std::exception* error);

    // Sequences.cpp
    void InsertItem(std::uint32_t sequence, const SequenceItem& item);
    void NestedGoTo(std::uint32_t index, float time, bool quiet);
    void SequenceSegment(std::uint32_t index, std::int32_t loop, float from, float to, bool quiet);
    void SequenceGoTo(std::uint32_t index, float from, float to, bool quiet);
    void SequenceJump(std::uint32_t index, bool toEnd);

    // IdQueries.cpp
    bool HasId(std::uint32_t index, const IdKey& key) const;
    // Runs `f(index)` for each live, controllable tween with the id.
    template <class F>
    int ForEachWithId(const IdKey& key, F f);

    Runtime& runtime_;
    RecordPool pool_;
    std::vector<std::uint32_t> pending_;  // killed, waiting to be recycled
    std::vector<std::uint32_t> lists_[4];
    // Per update list: scaled time, then unscaled.
    Lane lanes_[8];
    std::vector<std::uint32_t> late_[4];  // left a lane before the running pass reached them
    Reentry reentry_;
    int alive_ = 0;
    Ease defaultEase_ = Ease::OutQuad;
    bool defaultAutoKill_ = true;
    bool defaultAutoPlay_ = true;
};

}  // namespace Engine::TweenDetail
