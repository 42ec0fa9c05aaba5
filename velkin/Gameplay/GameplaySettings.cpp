/*
 * Registers the fields of the gameplay settings and their nested sections under text names. The
 * root class describes itself through a TypeBuilder, while each section, a plain struct held by
 * value, does so through StructFields. Sections nest further: the level generator and the weather
 * hold lists of presets that have their own Describe. A new member needs an entry here to be
 * registered, and renaming a member does not change its text name.
 */
#include "velkin/Gameplay/GameplaySettings.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Gameplay {

void EnemiesSettings::Describe(Engine::StructFields<EnemiesSettings>& fields) {
    // Enemy takes its reward, attack range and speed from this section, but compares distances
    // with its own viewRange.
    fields.Field("moneyReward", &EnemiesSettings::moneyReward)
        .Field("viewRange", &EnemiesSettings::viewRange)
        .Field("humanAttackRange", &EnemiesSettings::humanAttackRange)
        .Field("dogAttackRange", &EnemiesSettings::dogAttackRange)
        .Field("moveSpeed", &EnemiesSettings::moveSpeed);
}

void RewardsSettings::Describe(Engine::StructFields<RewardsSettings>& fields) {
    // A plain scene-object reference, so the label's own class need not be known here.
    fields.Field("rewardPrefab", &RewardsSettings::rewardPrefab);
}

void TNTSettings::Describe(Engine::StructFields<TNTSettings>& fields) {
    fields.Field("TNTRadius", &TNTSettings::TNTRadius).Field("TNTExplosionForce", &TNTSettings::TNTExplosionForce);
}

void WindowsSettings::Describe(Engine::StructFields<WindowsSettings>& fields) {
    // Here explosionForce is a pair, minimum and maximum, whereas TNTExplosionForce is a single
    // number.
    fields.Field("explosionForceRadius", &WindowsSettings::explosionForceRadius)
        .Field("explosionForce", &WindowsSettings::explosionForce)
        .Field("effect", &WindowsSettings::effect);
}

// The wrapper gives each preset its own part list, so levelPresets is in effect a list of lists.
void LevelPreset::Describe(Engine::StructFields<LevelPreset>& fields) { fields.Field("parts", &LevelPreset::parts); }

void LevelGeneratorSettings::Describe(Engine::StructFields<LevelGeneratorSettings>& fields) {
    // Two sources of parts sit side by side: the loose _parts pool and the ordered levelPresets.
    fields.Field("_parts", &LevelGeneratorSettings::_parts)
        .Field("finishPartPrefab", &LevelGeneratorSettings::finishPartPrefab)
        .Field("_minMaxPartCount", &LevelGeneratorSettings::_minMaxPartCount)
        .Field("_maxLengthLevelNumber", &LevelGeneratorSettings::_maxLengthLevelNumber)
        .Field("levelPresets", &LevelGeneratorSettings::levelPresets);
}

void WeatherPreset::Describe(Engine::StructFields<WeatherPreset>& fields) {
    fields.Field("name", &WeatherPreset::name)
        .Field("FX", &WeatherPreset::FX)
        .Field("skyboxMaterial", &WeatherPreset::skyboxMaterial)
        .Field("sunColor", &WeatherPreset::sunColor)
        .Field("fogColor", &WeatherPreset::fogColor)
        .Field("fogIntensity", &WeatherPreset::fogIntensity);
}

void WeatherSettings::Describe(Engine::StructFields<WeatherSettings>& fields) {
    // The presets' own fields are registered by WeatherPreset::Describe above.
    fields.Field("_presets", &WeatherSettings::_presets);
}

void GameplaySettings::Describe(Engine::TypeBuilder& type) {
    // The names of the sections are those of the members, not of their types: TNTSettings is
    // registered as "TNT" and WindowsSettings as "windows".
    type.Field("paperLayer", &GameplaySettings::paperLayer)
        .Field("aimLayer", &GameplaySettings::aimLayer)
        .Field("TNTLayer", &GameplaySettings::TNTLayer)
        .Field("enemiesSettings", &GameplaySettings::enemiesSettings)
        .Field("rewardsSettings", &GameplaySettings::rewardsSettings)
        .Field("TNT", &GameplaySettings::TNT)
        .Field("windows", &GameplaySettings::windows)
        .Field("levelGenerator", &GameplaySettings::levelGenerator)
        .Field("weather", &GameplaySettings::weather)
        .Field("paperAir", &GameplaySettings::paperAir)
        .Field("paperPrefab", &GameplaySettings::paperPrefab)
        .Field("paperAirPrefab", &GameplaySettings::paperAirPrefab)
        .Field("winStopDelay", &GameplaySettings::winStopDelay)
        .Field("winStopDuration", &GameplaySettings::winStopDuration)
        .Field("stickyHandPrefab", &GameplaySettings::stickyHandPrefab)
        .Field("weatherOneByChance", &GameplaySettings::weatherOneByChance)
        .Field("weatherFirstLevelGap", &GameplaySettings::weatherFirstLevelGap);
}

}  // namespace Velkin::Gameplay
