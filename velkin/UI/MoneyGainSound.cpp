/*
 * Plays the object's audio source whenever the Money value of the progression record rises. The
 * first subscription is made at start, later ones at each enabling, and disabling removes them.
 * Each change reaches Heard, which compares it with the last balance and sets the pitch from the
 * streak.
 */
#include "velkin/UI/MoneyGainSound.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin::UI {
namespace {

float RealNow() { return Engine::Runtime::Current().GetTime().UnscaledTime(); }

}  // namespace

void MoneyGainSound::Describe(Engine::TypeBuilder& type) {
    type.Field("_pitchStep", &MoneyGainSound::_pitchStep)
        .Field("_maxRise", &MoneyGainSound::_maxRise)
        .Field("_streakGap", &MoneyGainSound::_streakGap);
}

// At start rather than when enabled: the balance is read once the stores are in place.
void MoneyGainSound::OnStart() {
    _source = GetSceneObject().GetComponent<Engine::AudioSource>();
    if (Engine::AudioSource* source = _source.Get()) {
        source->playOnCreation = false;
        _basePitch = source->pitch;
    }
    _database = Utilities::LazySugar::FindLazy<Databases::GameProgressionDatabase>();
    _started = true;
    Subscribe();
}

void MoneyGainSound::OnEnabled() {
    // The enabling before start has no database yet; OnStart subscribes for it.
    if (_started) Subscribe();
}

void MoneyGainSound::Subscribe() {
    Databases::GameProgressionDatabase* database = _database.Get();
    // A nonzero handle means the subscription stands, and a second one would sound each gain
    // twice.
    if (!database || _subscription) return;
    // Read anew each time, so money earned while disabled is not counted as a gain later.
    _balance = database->Money.Value();
    const Engine::Ref<MoneyGainSound> self(this);
    _subscription = database->Money.Changed.Add([self](float balance) {
        if (MoneyGainSound* sound = self.Get()) sound->Heard(balance);
    });
}

void MoneyGainSound::OnDisabled() {
    if (Databases::GameProgressionDatabase* database = _database.Get()) database->Money.Changed.Remove(_subscription);
    _subscription = 0;
}

int MoneyGainSound::NextStreak() const { return RealNow() - _lastLanding <= _streakGap ? _streak + 1 : 0; }

// With the default fields a streak of 1 gives 1.03, and from about 10 on the factor stays at 1.3.
float MoneyGainSound::NextPitch() const { return 1.0f + std::min(_maxRise, _pitchStep * float(NextStreak())); }

void MoneyGainSound::Heard(float balance) {
    const bool gained = balance > _balance;
    // Stored before the checks so that spending lowers the mark too: 50 to 20 is silent, then 21
    // is a gain.
    _balance = balance;
    Engine::AudioSource* source = _source.Get();
    if (!gained || !source || !GetSceneObject().ActiveInHierarchy()) return;
    // NextStreak reads the old _streak and _lastLanding, so the pitch is taken first and the time
    // is stored last.
    const float pitch = NextPitch();
    _streak = NextStreak();
    _lastLanding = RealNow();
    source->pitch = _basePitch * pitch;
    source->Play();
    source->pitch = _basePitch;
}

}  // namespace Velkin::UI
