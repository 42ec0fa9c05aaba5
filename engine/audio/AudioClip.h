#pragma once

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

// A sound as content: content/resources/<Name>.json with "type": "AudioClip" and either
//   "sound": "coin"            one of the sounds the program synthesises (Synth.h), or
//   "file": "/path/to/a.wav"   a WAV file, absolute or relative to the working directory.
// The samples are made once and kept: mono 16-bit PCM at Synth::kSampleRate. A clip read
// from content is prepared as it is read: a file is read at once, a synthesised sound is a
// job for the content's background worker (BackgroundWork), so neither the start nor a
// frame pays for it; a first use before the worker is done makes the sound itself rather
// than wait for a thread that yields to everything. Any other clip makes its samples on
// first use. A clip that
// cannot be made writes one error line on first use and stays empty (length 0).
class AudioClip : public Asset {
public:
    std::string sound;
    std::string file;

    static void Describe(TypeBuilder& type);

    // A clip of one synthesised sound, named after it.
    static std::unique_ptr<AudioClip> Generated(std::string_view sound);
    // A clip of the given samples (tests, tools).
    static std::unique_ptr<AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples);

    const std::vector<std::int16_t>& Samples() const;
    // The same samples, kept alive for as long as a voice of the mixer reads them.
    std::shared_ptr<const std::vector<std::int16_t>> SharedSamples() const;
    int SampleRate() const;
    // Seconds: the sample count over the sample rate.
    float Length() const;
    bool IsEmpty() const { return Samples().empty(); }

    // Reads a file now, or posts a sound to `work`; nothing when the samples are made or
    // being made.
    void Prepare(BackgroundWork& work) override;

    ~AudioClip() override;
    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    struct Made {
        std::vector<std::int16_t> samples;
        std::string error;  // the line to log, on the main thread, when not empty
    };
    struct Making;  // the hand-over between the worker and the first use
    static Made Make(const std::string& sound, const std::string& file, const std::string& label);
    std::optional<Made> TakeFromWorker() const;
    void Load() const;

    // Filled on first use, from what Prepare made if it ran: content sets the fields after
    // construction, and a clip made in code pays only when played.
    mutable std::shared_ptr<std::vector<std::int16_t>> samples_ = std::make_shared<std::vector<std::int16_t>>();
    mutable bool loaded_ = false;
    mutable std::optional<Made> prepared_;   // a file read by Prepare, and which
    std::string preparedFile_;
    mutable std::shared_ptr<Making> making_;  // a sound posted to the background worker
};

}  // namespace Engine
