#pragma once

#include <cstdint>
#include <future>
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
// from content makes them as it is read (Prepare; a synthesised sound on a worker thread),
// so a level pays for its sounds while it loads; any other clip makes them on first use. A clip that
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

    // Makes the samples now (a file) or starts making them on a worker thread (a sound),
    // unless they are made or being made.
    void Prepare() override;

private:
    struct Made {
        std::vector<std::int16_t> samples;
        std::string error;  // the line to log, on the main thread, when not empty
    };
    static Made Make(const std::string& sound, const std::string& file, const std::string& label);
    void Load() const;

    // Filled lazily: content sets the fields after construction, and a clip that is
    // never played never pays for synthesis.
    mutable std::shared_ptr<std::vector<std::int16_t>> samples_ = std::make_shared<std::vector<std::int16_t>>();
    mutable bool loaded_ = false;
    mutable std::future<Made> making_;
};

}  // namespace Engine
