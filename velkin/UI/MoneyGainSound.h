#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/Event.h"
#include "velkin/Databases/GameProgressionDatabase.h"

namespace Velkin::UI {

// The money counter's voice: every time the balance grows (each reward icon that lands
// adds one), the audio source on this object plays. Landings that follow each other
// closely climb in pitch, `_pitchStep` per landing up to `_maxRise`, so a stream of coins
// counts up rather than rattling; a pause of `_streakGap` real seconds starts over.
class MoneyGainSound : public Engine::Component {
public:
    float _pitchStep = 0.03f;
    float _maxRise = 0.3f;
    float _streakGap = 0.35f;

    // The pitch factor the next landing would sound at now (1 after a pause).
    float NextPitch() const;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Subscribe();
    int NextStreak() const;
    void Heard(float balance);

    Engine::Ref<Engine::AudioSource> _source;
    Engine::Ref<Databases::GameProgressionDatabase> _database;
    Common::Event<float>::Handle _subscription = 0;
    float _balance = 0.0f;
    float _basePitch = 1.0f;
    int _streak = 0;
    bool _started = false;
    float _lastLanding = -1e9f;
};

}  // namespace Velkin::UI
