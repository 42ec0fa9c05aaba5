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

// The music loops: a few bars at a fixed tempo each, "music" for the street and
// "music-menu" for the screens around it. Each one's length is an exact number of beats
// so that looping it keeps the beat.
inline constexpr int kMusicBeatsPerMinute = 120;
inline constexpr int kMusicBeats = 32;
inline constexpr std::size_t kSamplesPerMusicBeat = std::size_t(kSampleRate) * 60 / kMusicBeatsPerMinute;
inline constexpr int kMenuBeatsPerMinute = 84;
inline constexpr int kMenuBeats = 16;
inline constexpr std::size_t kSamplesPerMenuBeat = std::size_t(kSampleRate) * 60 / kMenuBeatsPerMinute;

// "throw", "hit", "coin", "glass", "explosion", "win", "lose", "music", "leap",
// "knockout", "click" and "music-menu".
std::span<const std::string_view> SoundNames();

// The named sound, the same samples on every call; nothing for an unknown name.
std::optional<std::vector<std::int16_t>> Generate(std::string_view name);

}  // namespace Engine::Synth
