#include "velkin/Gameplay/LevelGenerator.h"

#include <glm/vec3.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "velkin/Databases/GameProgressionDatabase.h"
#include "velkin/Gameplay/StreetPreview.h"

namespace Velkin::Gameplay {

void LevelGenerator::GenerateLevel() {
    const GameplaySettings* settings = GameplaySettings::Instance();
    if (!settings) throw Engine::Error("The level generator needs the GameplaySettings asset, which is missing or could not be read (said above)!");
    const LevelGeneratorSettings& generator = settings->levelGenerator;
    const int level = Find<Databases::GameProgressionDatabase>(false)->PassedLevels.Value();

    _parts.clear();
    try {
        // A template that failed to load was already reported by name when the settings
        // were read; the street closes up over the gap rather than leaving a hole in it.
        for (const TemplateRef& part : ChooseParts(generator, level))
            if (!part.IsEmpty()) _parts.push_back(part);
    } catch (const Engine::Error& error) {
        // Without parts the street is still worth playing: the finish line alone wins it.
        Engine::Log::Error(error.what());
    }
    for (std::size_t i = 0; i < _parts.size(); ++i) Place(*_parts[i], static_cast<int>(i));

    const Engine::SceneObject* finish = generator.finishPartPrefab.Get();
    if (!finish) throw Engine::Error("The finish part is missing from the GameplaySettings, so this level can't be won!");
    Place(*finish, static_cast<int>(_parts.size()));
}

std::vector<TemplateRef> LevelGenerator::ChooseParts(const LevelGeneratorSettings& settings, int level) const {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    if (const StreetPreview* preview = runtime.FindService<StreetPreview>()) {
        Engine::SceneObject* part = runtime.Content() ? runtime.Content()->FindTemplate(preview->Part()) : nullptr;
        if (!part) throw Engine::Error("The street part '" + preview->Part() + "' to preview could not be loaded (said above)");
        return {TemplateRef(part)};
    }
    // PassedLevels is the zero-based index of the level being played.
    if (level >= 0 && level < static_cast<int>(settings.levelPresets.size()))
        return settings.levelPresets[static_cast<std::size_t>(level)].parts;
    return settings.GetRandomParts(settings.GetPartsCountByLevel(level));
}

void LevelGenerator::Place(const Engine::SceneObject& part, int slot) {
    Engine::SceneObject& copy = Engine::Instantiate(part, &GetTransform());
    copy.GetTransform().SetLocalPosition(glm::vec3(0, 0, static_cast<float>(slot) * PART_STEP + START_POS_Z));
}

}  // namespace Velkin::Gameplay
