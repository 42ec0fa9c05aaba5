#pragma once

#include <array>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

// Plays one clip at a time through the runtime's AudioService. Content:
//   {"type": "AudioSource", "clip": {"asset": "Coin"}, "volume": 1, "loop": false,
//    "playOnCreation": true, "pitch": 1, "pitchVariation": 0.08}
// Disabling or destroying the source stops it.
class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    // Plays the clip as soon as the component is created (nothing when it has no clip).
    bool playOnCreation = true;
    float pitch = 1.0f;
    // Each Play draws its pitch from pitch * (1 - v .. 1 + v), so a sound heard many
    // times (hits, coins) never repeats exactly.
    float pitchVariation = 0.0f;
    // Music follows the player's music switch, everything else the sound switch.
    AudioGroup group = AudioGroup::Sound;

    static void Describe(TypeBuilder& type);

    // Starts the clip from the beginning, restarting it when it plays already. Without
    // a clip nothing plays; without an AudioService an error line is written once.
    void Play();
    void Stop();
    bool IsPlaying() const;

    AudioClip* Clip() const { return clip.Get(); }
    // A new clip takes effect at the next Play; the current one plays on.
    void SetClip(AudioClip* next) { clip = next; }
    // Seconds of the current clip; 0 without one.
    float ClipLength() const;
    // Seconds the last Play lasts at the pitch it drew (pitch 2: half the clip's length),
    // which is when a clip that does not loop falls silent; 0 when it started nothing.
    float PlayLength() const { return playLength_; }
    // Also changes the voice that is playing.
    void SetVolume(float value);

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    AudioService* Audio() const;

    VoiceId voice_ = 0;
    float playLength_ = 0.0f;
    mutable bool reportedMissingService_ = false;
};

// Registers the content types of the audio module.
void RegisterAudioTypes(TypeRegistry& types);

}  // namespace Engine

template <>
inline constexpr std::array<std::string_view, 2> Engine::kEnumNames<Engine::AudioGroup> = {"Sound", "Music"};
