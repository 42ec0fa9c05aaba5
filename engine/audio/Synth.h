#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine::Synth {

// The game's sounds are computed at start-up instead of shipped as files: mono 16-bit
// PCM at one fixed rate.
inline constexpr int kSampleRate = 44100;

// The music loop: a few bars at a fixed tempo. Its length is an exact number of beats so
// that looping it keeps the beat.
inline constexpr int kMusicBeatsPerMinute = 120;
inline constexpr int kMusicBeats = 16;
inline constexpr std::size_t kSamplesPerMusicBeat = std::size_t(kSampleRate) * 60 / kMusicBeatsPerMinute;

// "throw", "hit", "coin", "glass", "explosion", "win", "lose", "music", "leap",
// "knockout" and "click".
std::span<const std::string_view> SoundNames();

// The named sound, the same samples on every call; nothing for an unknown name.
std::optional<std::vector<std::int16_t>> Generate(std::string_view name);

}  // namespace Engine::Synth
