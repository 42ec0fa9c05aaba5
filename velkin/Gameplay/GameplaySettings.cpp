#include "velkin/Gameplay/GameplaySettings.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace Velkin::Gameplay {

void EnemiesSettings::Describe(Engine::StructFields<EnemiesSettings>& fields) {
    fields.Field("moneyReward", &EnemiesSettings::moneyReward).AtLeast(0).Required()
        .Field("viewRange", &EnemiesSettings::viewRange).AtLeast(0)
        .Field("humanAttackRange", &EnemiesSettings::humanAttackRange).AtLeast(0).Required()
        .Field("dogAttackRange", &EnemiesSettings::dogAttackRange).AtLeast(0).Required()
        .Field("moveSpeed", &EnemiesSettings::moveSpeed).AtLeast(0).Required();
}

void RewardsSettings::Describe(Engine::StructFields<RewardsSettings>& fields) {
    fields.Field("rewardPrefab", &RewardsSettings::rewardPrefab).Required();
}

void TNTSettings::Describe(Engine::StructFields<TNTSettings>& fields) {
    fields.Field("TNTRadius", &TNTSettings::TNTRadius)
        .AtLeast(0)
        .Required()
        .Field("TNTExplosionForce", &TNTSettings::TNTExplosionForce)
        .AtLeast(0)
        .Required();
}

void WindowsSettings::Describe(Engine::StructFields<WindowsSettings>& fields) {
    fields.Field("explosionForceRadius", &WindowsSettings::explosionForceRadius).AtLeast(0).Required()
        .Field("explosionForce", &WindowsSettings::explosionForce).AtLeast(0).Required()
        .Field("effect", &WindowsSettings::effect);
}

void LevelPreset::Describe(Engine::StructFields<LevelPreset>& fields) { fields.Field("parts", &LevelPreset::parts).Required(); }

void LevelGeneratorSettings::Describe(Engine::StructFields<LevelGeneratorSettings>& fields) {
    fields.Field("_parts", &LevelGeneratorSettings::_parts).Required()
        .Field("finishPartPrefab", &LevelGeneratorSettings::finishPartPrefab).Required()
        .Field("_minMaxPartCount", &LevelGeneratorSettings::_minMaxPartCount).AtLeast(1).Required()
        .Field("_maxLengthLevelNumber", &LevelGeneratorSettings::_maxLengthLevelNumber).AtLeast(1).Required()
        .Field("levelPresets", &LevelGeneratorSettings::levelPresets);
}

void WeatherPreset::Describe(Engine::StructFields<WeatherPreset>& fields) {
    fields.Field("name", &WeatherPreset::name)
        .Field("FX", &WeatherPreset::FX)
        .Field("skyboxMaterial", &WeatherPreset::skyboxMaterial).Required()
        .Field("sunColor", &WeatherPreset::sunColor)
        .Field("fogColor", &WeatherPreset::fogColor)
        .Field("fogIntensity", &WeatherPreset::fogIntensity).Range(0, 1);
}

void WeatherSettings::Describe(Engine::StructFields<WeatherSettings>& fields) {
    fields.Field("_presets", &WeatherSettings::_presets).Required();
}

void GameplaySettings::Describe(Engine::TypeBuilder& type) {
    type.Field("paperLayer", &GameplaySettings::paperLayer).Required()
        .Field("aimLayer", &GameplaySettings::aimLayer)
        .Field("TNTLayer", &GameplaySettings::TNTLayer).Required()
        .Field("enemiesSettings", &GameplaySettings::enemiesSettings).Required()
        .Field("rewardsSettings", &GameplaySettings::rewardsSettings).Required()
        .Field("TNT", &GameplaySettings::TNT).Required()
        .Field("windows", &GameplaySettings::windows).Required()
        .Field("levelGenerator", &GameplaySettings::levelGenerator).Required()
        .Field("weather", &GameplaySettings::weather).Required()
        .Field("paperAir", &GameplaySettings::paperAir)
        .Field("paperPrefab", &GameplaySettings::paperPrefab).Required()
        .Field("paperAirPrefab", &GameplaySettings::paperAirPrefab)
        .Field("winStopDelay", &GameplaySettings::winStopDelay)
        .Field("winStopDuration", &GameplaySettings::winStopDuration)
        .Field("stickyHandPrefab", &GameplaySettings::stickyHandPrefab)
        .Field("weatherOneByChance", &GameplaySettings::weatherOneByChance)
        .Field("weatherFirstLevelGap", &GameplaySettings::weatherFirstLevelGap).AtLeast(0);
}

}  // namespace Velkin::Gameplay
