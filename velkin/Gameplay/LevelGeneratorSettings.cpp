#include <algorithm>
#include <string>

#include "engine/core/ContentNumbers.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "velkin/Gameplay/GameplaySettings.h"

namespace Velkin::Gameplay {
namespace {

// Uniform over 0..count-1. The rounded integer draw of DMath would give the two ends half
// the chance of the others, which would make the first and last parts rare.
int UniformIndex(int count) {
    const float draw = Engine::Runtime::Current().GetRandom().Range(0.0f, static_cast<float>(count));
    return std::min(count - 1, static_cast<int>(draw));
}

}  // namespace

int LevelGeneratorSettings::GetPartsCountByLevel(int level) const {
    if (_maxLengthLevelNumber <= 0) throw Engine::Error("_maxLengthLevelNumber should be positive!");
    const float t = std::clamp(static_cast<float>(level) / static_cast<float>(_maxLengthLevelNumber), 0.0f, 1.0f);
    const int count = Engine::ContentCount(
        static_cast<double>(_minMaxPartCount.x) + (static_cast<double>(_minMaxPartCount.y) - _minMaxPartCount.x) * t,
        "LevelGeneratorSettings._minMaxPartCount");
    // Said in words: a bare number on the output reads as noise.
    Engine::Log::Detail("LevelGenerator: a random street of " + std::to_string(count) + " parts");
    return count;
}

std::vector<TemplateRef> LevelGeneratorSettings::GetRandomParts(int partsCount) const {
    std::vector<TemplateRef> parts;
    if (partsCount <= 0) return parts;
    // A template that failed to load was reported with its name when the settings were
    // read; drawing only among the others keeps the street at its full length.
    std::vector<TemplateRef> usable;
    for (const TemplateRef& part : _parts)
        if (!part.IsEmpty()) usable.push_back(part);
    if (usable.empty()) throw Engine::Error("There are no level parts to build a random street from!");

    constexpr int kTries = 10;
    const int count = static_cast<int>(usable.size());
    int previous = -1;
    for (int i = 0; i < partsCount; ++i) {
        int index = -1;
        for (int tries = kTries; (index < 0 || index == previous) && tries > 0; --tries) index = UniformIndex(count);
        parts.push_back(usable[static_cast<std::size_t>(index)]);
        previous = index;
    }
    return parts;
}

}  // namespace Velkin::Gameplay
