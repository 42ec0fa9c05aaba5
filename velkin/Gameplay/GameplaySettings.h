#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/physics/Layers.h"
#include "engine/render/MaterialAsset.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Utils/SingletonData.h"

namespace Velkin::Gameplay {

// Templates are held as scene-object references so that a section does not depend on the
// class its template happens to carry (a street part, the money label, an effect).
using TemplateRef = Engine::Ref<Engine::SceneObject>;

struct EnemiesSettings {
    glm::vec2 moneyReward{0, 0};  // min, max icons paid for a knock-out
    float viewRange = 0;          // each enemy has its own; kept for the asset's shape
    float humanAttackRange = 0;
    float dogAttackRange = 0;
    float moveSpeed = 0;  // world units per second

    static void Describe(Engine::StructFields<EnemiesSettings>& fields);
};

struct RewardsSettings {
    TemplateRef rewardPrefab;  // the money label placed above destructibles

    static void Describe(Engine::StructFields<RewardsSettings>& fields);
};

struct TNTSettings {
    float TNTRadius = 0;
    float TNTExplosionForce = 0;

    static void Describe(Engine::StructFields<TNTSettings>& fields);
};

struct WindowsSettings {
    float explosionForceRadius = 0;
    glm::vec2 explosionForce{0, 0};  // min, max, drawn per body
    TemplateRef effect;              // the shatter effect

    static void Describe(Engine::StructFields<WindowsSettings>& fields);
};

struct LevelPreset {
    std::vector<TemplateRef> parts;  // street order; the finish part is always added after them

    static void Describe(Engine::StructFields<LevelPreset>& fields);
};

struct LevelGeneratorSettings {
    std::vector<TemplateRef> _parts;
    TemplateRef finishPartPrefab;
    glm::vec2 _minMaxPartCount{0, 0};  // x at level 0, y from _maxLengthLevelNumber on
    int _maxLengthLevelNumber = 0;
    std::vector<LevelPreset> levelPresets;

    // Defined with the level generator (LevelGeneratorSettings.cpp).
    int GetPartsCountByLevel(int level) const;
    std::vector<TemplateRef> GetRandomParts(int partsCount) const;

    static void Describe(Engine::StructFields<LevelGeneratorSettings>& fields);
};

struct WeatherPreset {
    std::string name;  // for the editor only
    TemplateRef FX;    // attached to the rider; may be unset
    Engine::Ref<Engine::MaterialAsset> skyboxMaterial;
    Engine::Color sunColor;
    Engine::Color fogColor;
    float fogIntensity = 0;

    static void Describe(Engine::StructFields<WeatherPreset>& fields);
};

struct WeatherSettings {
    std::vector<WeatherPreset> _presets;

    // A uniform draw from _presets; defined with the weather (WeatherSettings.cpp).
    const WeatherPreset& randomPreset() const;

    static void Describe(Engine::StructFields<WeatherSettings>& fields);
};

// The gameplay settings asset, content/resources/GameplaySettings.json.
class GameplaySettings : public Utilities::SingletonData<GameplaySettings> {
public:
    Engine::LayerMask paperLayer;
    Engine::LayerMask aimLayer;  // kept for the asset's shape; nothing aims with it
    Engine::LayerMask TNTLayer;
    EnemiesSettings enemiesSettings;
    RewardsSettings rewardsSettings;
    TNTSettings TNT;
    WindowsSettings windows;
    LevelGeneratorSettings levelGenerator;
    WeatherSettings weather;
    bool paperAir = false;
    Engine::Ref<Paper> paperPrefab;
    Engine::Ref<Paper> paperAirPrefab;
    float winStopDelay = 0;     // kept for the asset's shape
    float winStopDuration = 0;  // kept for the asset's shape
    TemplateRef stickyHandPrefab;
    int weatherOneByChance = 0;  // kept for the asset's shape
    int weatherFirstLevelGap = 2;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Gameplay
