/*
 * Answers two kinds of question: which level follows this one, from the component's own
 * `_sceneNumber`, and which scene is active, from the runtime. The two are independent, so the
 * number parsed from the scene's name is never checked against `_sceneNumber`.
 */
#include "velkin/Gameplay/Level.h"

#include <charconv>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Core/SceneLoader.h"
#include "velkin/Utilities/DMath.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin::Gameplay {

bool Level::IsLast() const { return _sceneNumber == Core::SceneLoader::CountOfLevelsInGame(); }

int Level::GetNextSceneNumber() const {
    // The largest int has no next; like any number past the last level, loading it gives level 1.
    if (_sceneNumber == std::numeric_limits<int>::max()) return _sceneNumber;
    // Only an exact match counts as last: with 10 levels, 4 gives 5 and 12 gives 13, while 10 goes
    // on to the loop settings.
    if (_sceneNumber != Core::SceneLoader::CountOfLevelsInGame()) return _sceneNumber + 1;
    const Utils::CoreSettings& settings = Utils::CoreSettings::InstanceOrDefaults();
    if (!settings.scenesLooped) return _sceneNumber;
    return Utilities::DMath::RandomInt(settings.loopRangeLevel);
}

int Level::ActiveSceneNumber() {
    const std::string& name = Engine::Runtime::Current().Scenes().Active().Name();
    const std::size_t underscore = name.rfind('_');
    // A name without an underscore is tried whole, so a scene called "7" gives 7.
    const std::string_view piece = underscore == std::string::npos ? std::string_view(name) : std::string_view(name).substr(underscore + 1);
    int number = 0;
    const auto result = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // The number must fill the whole piece: "Level_12" gives 12, but "Level_12b" stops at the 'b'
    // and gives -1.
    return result.ec == std::errc() && result.ptr == piece.data() + piece.size() && !piece.empty() ? number : -1;
}

std::string Level::ActiveScenePath() { return Engine::Runtime::Current().Scenes().Active().Path(); }

void Level::Describe(Engine::TypeBuilder& type) { type.Field("_sceneNumber", &Level::_sceneNumber); }

}  // namespace Velkin::Gameplay
