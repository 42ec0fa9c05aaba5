/*
 * Draws one weather preset with the runtime's random source, and throws when there are none.
 */
#include <algorithm>

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "velkin/Gameplay/GameplaySettings.h"

namespace Velkin::Gameplay {

const WeatherPreset& WeatherSettings::randomPreset() const {
    if (_presets.empty()) throw Engine::Error("There are no weather presets to choose from!");
    const int count = static_cast<int>(_presets.size());
    const float draw = Engine::Runtime::Current().GetRandom().Range(0.0f, static_cast<float>(count));
    // With three presets a draw of 2.7 truncates to index 2; the cap keeps a draw of 3.0 inside
    // the list.
    return _presets[static_cast<std::size_t>(std::min(count - 1, static_cast<int>(draw)))];
}

}  // namespace Velkin::Gameplay
