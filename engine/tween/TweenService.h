#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/tween/ChunkedPool.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenLane.h"
#include "engine/tween/TweenRecord.h"

namespace Engine {

class Runtime;

// Owns every tween of a runtime: pooled records, the four update lists, and the frame
// hooks that advance them (Normal in OnUpdate, Late in OnLateUpdate, Fixed in each
// fixed step; Manual only through ManualUpdate).
//
// User code (getters, setters, callbacks) may create, kill, complete or clear tweens
// at any time, also while the service is updating: records never move, a killed slot
// is only recycled once no user code of the service is running, and an exception that
// escapes user code is written to the error log and the update goes on.
class TweenService final : public Service {
public:
    explicit TweenService(Runtime& runtime);
    TweenService();  // the current runtime
    ~TweenService() override;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // The current runtime's tween service, or null when there is none.
    static TweenService* Current();
    // The same, raising Engine::Error when none is installed.
    static TweenService& Require();

    // --- making tweens; `duration` negative or NaN means 0. A setter is any callable
    // taking `const TweenValue&`; captures of up to 8 bytes are stored in the hot record
    // itself, up to 32 bytes beside it, larger ones on the heap.
    // `lanes`: how many lanes of the value matter (1 for a float).
    template <class S>
    Tween CreateValue(TweenGetter getter, S&& setter, TweenValue end, float duration, ObjectId target = {}, int lanes = 4) {
        const std::uint32_t i = Allocate(Kind::Value, std::move(getter), duration, target);
        InstallSetter(i, std::forward<S>(setter));
        return InitValue(i, end, lanes);
    }
    // Only the alpha lane (the fourth) moves; the others keep their start values.
    template <class S>
    Tween CreateAlpha(TweenGetter getter, S&& setter, float alpha, float duration, ObjectId target = {}) {
        const std::uint32_t i = Allocate(Kind::Alpha, std::move(getter), duration, target);
        InstallSetter(i, std::forward<S>(setter));
        return InitValue(i, TweenValue{{0, 0, 0, alpha}}, 4);
    }
    // Shortest-way rotation of a quaternion value towards Euler degrees.
    template <class S>
    Tween CreateRotation(TweenGetter getter, S&& setter, glm::vec3 endEuler, float duration, ObjectId target = {}) {
        const std::uint32_t i = Allocate(Kind::Quaternion, std::move(getter), duration, target);
        InstallSetter(i, std::forward<S>(setter));
        return InitValue(i, TweenValue{{endEuler.x, endEuler.y, endEuler.z, 0}}, 4);  // a quaternion once started
    }
    template <class S>
    Tween CreatePunch(TweenGetter getter, S&& setter, glm::vec3 punch, float duration, int vibrato, float elasticity,
                      ObjectId target = {}) {
        const std::uint32_t i = Allocate(Kind::Punch, std::move(getter), duration, target);
        InstallSetter(i, std::forward<S>(setter));
        return InitShape(i, punch, vibrato, elasticity, false);
    }
    template <class S>
    Tween CreateShake(TweenGetter getter, S&& setter, glm::vec3 strength, float duration, int vibrato, float randomness,
                      bool fadeOut, ObjectId target = {}) {
        const std::uint32_t i = Allocate(Kind::Shake, std::move(getter), duration, target);
        InstallSetter(i, std::forward<S>(setter));
        return InitShape(i, strength, vibrato, randomness, fadeOut);
    }
    template <class S>
    Tween CreateJump(TweenGetter getter, S&& setter, glm::vec3 end, float power, int jumps, float duration,
                     ObjectId target = {}) {
        const std::uint32_t i = Allocate(Kind::Jump, std::move(getter), duration, target);
        InstallSetter(i, std::forward<S>(setter));
        InitShape(i, glm::vec3(0), jumps, power, false);
        return InitValue(i, TweenValue{{end.x, end.y, end.z, 0}}, 3);
    }
    Sequence CreateSequence();
    // A tween that calls `callback` after `delay` seconds (unscaled by default).
    Tween DelayedCall(float delay, TweenCallback callback, bool unscaled = true);

    // --- all tweens
    // Kills every tween and delayed call alive when called; tweens made by their
    // callbacks meanwhile survive. Returns how many were killed.
    int KillAll(bool complete = false);
    // Kills everything quietly (no callbacks) and gives the pooled memory back. Handles
    // made before stay inactive.
    void Clear();
    int ActiveCount() const { return alive_; }
    void ManualUpdate(float delta, float unscaledDelta);
    void ManualUpdate(float delta) { ManualUpdate(delta, delta); }

    // --- by id (string and int ids are distinct); each returns how many tweens it hit
    int Kill(std::string_view id, bool complete = false);
    int Kill(int id, bool complete = false);
    int Complete(std::string_view id);
    int Complete(int id);
    int Restart(std::string_view id);
    int Restart(int id);
    int Pause(std::string_view id);
    int Pause(int id);
    int Play(std::string_view id);
    int Play(int id);
    std::vector<Tween> Find(std::string_view id);
    std::vector<Tween> Find(int id);
    bool IsTweening(std::string_view id);  // an active tween with that id is playing
    bool IsTweening(int id);

    // --- defaults for tweens made from now on
    void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Unset || ease == Ease::Custom ? Ease::OutQuad : ease; }
    Ease DefaultEase() const { return defaultEase_; }
    void SetDefaultAutoKill(bool autoKill) { defaultAutoKill_ = autoKill; }
    void SetDefaultAutoPlay(bool autoPlay) { defaultAutoPlay_ = autoPlay; }

    // --- frame hooks
    void OnFixedStep() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    friend class Tween;
    friend class Sequence;
    using Hot = TweenDetail::HotRecord;
    using Warm = TweenDetail::WarmRecord;
    using Cold = TweenDetail::ColdRecord;
    using Kind = TweenDetail::Kind;

    struct IdKey {
        bool isInt;
        int intId;
        std::string_view stringId;
    };
    // Counts nesting of the service's calls into user code; recycling of killed slots
    // waits until it falls back to zero.
    class Guard {
    public:
        explicit Guard(TweenService& s) : s_(s) { ++s_.depth_; }
        ~Guard() {
            if (--s_.depth_ == 0) s_.FlushPending();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        TweenService& s_;
    };

    // Handle access: the slot of a live tween, or kNone.
    std::uint32_t Resolve(const Tween& tween) const;
    std::uint32_t ResolveControllable(const Tween& tween) const;  // not nested in a sequence
    Tween HandleOf(std::uint32_t index) const { return {index, warm_[index].generation}; }

    std::uint32_t Allocate(Kind kind, TweenGetter getter, float duration, ObjectId target);
    Tween InitValue(std::uint32_t index, const TweenValue& end, int lanes);
    Tween InitShape(std::uint32_t index, glm::vec3 vector, int count, float a, bool flag);
    template <class S>
    void InstallSetter(std::uint32_t index, S&& setter) {
        using Fn = std::remove_cvref_t<S>;
        Hot& h = hot_[index];
        if constexpr (sizeof(Fn) <= sizeof(h.word) && alignof(Fn) <= alignof(std::uint64_t) &&
                      std::is_nothrow_move_constructible_v<Fn> && !std::is_same_v<Fn, TweenSetter>) {
            ::new (static_cast<void*>(h.word)) Fn(std::forward<S>(setter));
            h.invoke = [](void* word, TweenValue v) { (*static_cast<Fn*>(word))(v); };
            warm_[index].wordMovable = std::is_trivially_copyable_v<Fn>;
            if constexpr (!std::is_trivially_destructible_v<Fn>) {
                cold_[index].destroyInline = [](void* word) { static_cast<Fn*>(word)->~Fn(); };
                h.flags |= TweenDetail::kColdDirty;
            }
        } else {
            Cold& c = cold_[index];
            c.setter = TweenSetter(std::forward<S>(setter));
            warm_[index].wordMovable = true;  // the word holds a pointer
            h.flags |= TweenDetail::kColdDirty;
            if (!c.setter) return;
            TweenSetter* stored = &c.setter;  // records never move
            std::memcpy(h.word, &stored, sizeof stored);
            h.invoke = [](void* word, TweenValue v) {
                TweenSetter* s;
                std::memcpy(&s, word, sizeof s);
                (*s)(v);
            };
        }
    }
    void ResetSetter(std::uint32_t index);
    void List(std::uint32_t index, UpdateType type);
    void UpdateList(UpdateType type, float delta, float unscaledDelta);
    // Lanes (see TweenLane.h). A tween in a lane is not in its update list, and its
    // record's position is stale until it leaves.
    void EnterLane(std::uint32_t index, UpdateType type);
    void RunLane(TweenDetail::Lane& lane, UpdateType type, float delta);
    // Runs the lane's entries from `k` while their ease is E; returns where it stopped.
    template <Ease E>
    std::uint32_t RunSpan(TweenDetail::Lane& lane, UpdateType type, float delta, std::uint32_t k);
    // Gives the record its position back and lists it again; a tween the running pass
    // has not reached yet is still advanced by it, after the lanes.
    void Unlane(std::uint32_t index);
    void LeaveLane(std::uint32_t index);  // without listing it again
    double PositionOf(std::uint32_t index) const;
    void Step(std::uint32_t index, float delta);
    bool StartRecord(std::uint32_t index);
    void AdvanceBy(std::uint32_t index, float delta);
    void MoveTo(std::uint32_t index, std::int32_t loop, double position, bool quiet);
    void Report(std::uint32_t index, std::uint32_t generation, int loopsCrossed, bool completed, bool quiet);
    void NestedGoTo(std::uint32_t index, float time, bool quiet);
    void SequenceSegment(std::uint32_t index, std::int32_t loop, float from, float to, bool quiet);
    void SequenceGoTo(std::uint32_t index, float from, float to, bool quiet);
    void SequenceJump(std::uint32_t index, bool toEnd);
    void Render(std::uint32_t index);
    void Apply(std::uint32_t index, const TweenValue& value);
    float EasedProgress(std::uint32_t index, float t);
    bool TargetAlive(std::uint32_t index) const;

    void DoComplete(std::uint32_t index);
    void DoRestart(std::uint32_t index, bool includeDelay);
    void DoKill(std::uint32_t index, bool callbacks);
    void ReleaseSlot(std::uint32_t index);
    void FlushPending();
    void ReleaseAll();

    // Calls the callbacks of one kind; false when the tween died meanwhile.
    bool Fire(std::uint32_t index, TweenDetail::CallbackKind kind);
    void AddCallback(std::uint32_t index, TweenDetail::CallbackKind kind, TweenCallback callback);
    std::uint32_t NewNode(TweenCallback callback);
    void FreeNodes(std::uint32_t head);

    // Sequence building
    bool CanAddTo(std::uint32_t sequence, const char* what);
    void AddNested(std::uint32_t sequence, float time, const Tween& tween, bool prepend);
    void AddCallbackItem(std::uint32_t sequence, float time, TweenCallback callback);
    void InsertItem(std::uint32_t sequence, const TweenDetail::SequenceItem& item);

    template <class F>
    int ForEachWithId(const IdKey& key, F f);
    bool HasId(std::uint32_t index, const IdKey& key);

    Runtime& runtime_;
    TweenDetail::ChunkedPool<Hot> hot_;
    TweenDetail::ChunkedPool<Warm> warm_;
    TweenDetail::ChunkedPool<Cold> cold_;
    TweenDetail::ChunkedPool<TweenDetail::CallbackNode> nodes_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> freeNodes_;
    std::vector<std::uint32_t> pending_;  // killed, waiting to be recycled
    std::vector<std::uint32_t> lists_[4];
    // Per update list: scaled time, then unscaled.
    TweenDetail::Lane lanes_[8];
    std::vector<std::uint32_t> late_[4];  // left a lane before the running pass reached them
    bool iterating_[4] = {false, false, false, false};
    int depth_ = 0;
    int alive_ = 0;
    int killAllDepth_ = 0;  // while > 0 new tweens take fresh slots only
    bool releaseRequested_ = false;
    std::uint32_t generationFloor_ = 1;
    Ease defaultEase_ = Ease::OutQuad;
    bool defaultAutoKill_ = true;
    bool defaultAutoPlay_ = true;
};

}  // namespace Engine
