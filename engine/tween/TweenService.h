#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/detail/PackedSetter.h"

namespace Engine {

class Runtime;

namespace TweenDetail {
class TweenCore;
}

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
        return MakeValue(std::move(getter), TweenDetail::PackedSetter(std::forward<S>(setter)), end, lanes, duration, target);
    }
    // Only the alpha lane (the fourth) moves; the others keep their start values.
    template <class S>
    Tween CreateAlpha(TweenGetter getter, S&& setter, float alpha, float duration, ObjectId target = {}) {
        return MakeAlpha(std::move(getter), TweenDetail::PackedSetter(std::forward<S>(setter)), alpha, duration, target);
    }
    // Shortest-way rotation of a quaternion value towards Euler degrees.
    template <class S>
    Tween CreateRotation(TweenGetter getter, S&& setter, glm::vec3 endEuler, float duration, ObjectId target = {}) {
        return MakeRotation(std::move(getter), TweenDetail::PackedSetter(std::forward<S>(setter)), endEuler, duration, target);
    }
    template <class S>
    Tween CreatePunch(TweenGetter getter, S&& setter, glm::vec3 punch, float duration, int vibrato, float elasticity,
                      ObjectId target = {}) {
        return MakePunch(std::move(getter), TweenDetail::PackedSetter(std::forward<S>(setter)), punch, vibrato, elasticity,
                         duration, target);
    }
    template <class S>
    Tween CreateShake(TweenGetter getter, S&& setter, glm::vec3 strength, float duration, int vibrato, float randomness,
                      bool fadeOut, ObjectId target = {}) {
        return MakeShake(std::move(getter), TweenDetail::PackedSetter(std::forward<S>(setter)), strength, vibrato,
                         randomness, fadeOut, duration, target);
    }
    template <class S>
    Tween CreateJump(TweenGetter getter, S&& setter, glm::vec3 end, float power, int jumps, float duration,
                     ObjectId target = {}) {
        return MakeJump(std::move(getter), TweenDetail::PackedSetter(std::forward<S>(setter)), end, power, jumps, duration,
                        target);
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
    // Pauses every playing tween and delayed call (one nested in a sequence goes with its
    // sequence) and hands back their handles, so that exactly these can be played again:
    // a game's pause holds what was in motion, real-time tweens too, while tweens made
    // meanwhile (the pause screen's own) run.
    std::vector<Tween> PausePlaying();
    int ActiveCount() const;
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
    void SetDefaultEase(Ease ease);  // Unset and Custom mean OutQuad
    Ease DefaultEase() const;
    void SetDefaultAutoKill(bool autoKill);
    void SetDefaultAutoPlay(bool autoPlay);

    // --- frame hooks
    void OnFixedStep() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    friend class Tween;
    friend class Sequence;

    Tween MakeValue(TweenGetter&& getter, TweenDetail::PackedSetter&& setter, const TweenValue& end, int lanes,
                    float duration, ObjectId target);
    Tween MakeAlpha(TweenGetter&& getter, TweenDetail::PackedSetter&& setter, float alpha, float duration, ObjectId target);
    Tween MakeRotation(TweenGetter&& getter, TweenDetail::PackedSetter&& setter, glm::vec3 endEuler, float duration,
                       ObjectId target);
    Tween MakePunch(TweenGetter&& getter, TweenDetail::PackedSetter&& setter, glm::vec3 punch, int vibrato,
                    float elasticity, float duration, ObjectId target);
    Tween MakeShake(TweenGetter&& getter, TweenDetail::PackedSetter&& setter, glm::vec3 strength, int vibrato,
                    float randomness, bool fadeOut, float duration, ObjectId target);
    Tween MakeJump(TweenGetter&& getter, TweenDetail::PackedSetter&& setter, glm::vec3 end, float power, int jumps,
                   float duration, ObjectId target);

    Runtime& runtime_;
    std::unique_ptr<TweenDetail::TweenCore> core_;
};

}  // namespace Engine
