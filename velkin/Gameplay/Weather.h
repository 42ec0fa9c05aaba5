#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/DirectionalLight.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Utilities/SmartScript.h"

namespace Engine {
class RenderSettings;
}

namespace Velkin::Gameplay {

// Restyles the scene from a weather preset: sky, fog, sun colour and an effect that rides
// along above the rider. The first levels keep the look they were authored with; from
// `weatherFirstLevelGap` passed levels on a preset is applied, then on half the levels.
//
// The engine's sky is a gradient, so a sky material stands for one: its colour is the
// zenith, and its floats "_HorizonR", "_HorizonG", "_HorizonB" the horizon (the zenith
// colour when they are absent). Its floats "_Exposure", "_Contrast", "_Vignette" and
// "_TintR", "_TintG", "_TintB" grade the picture (the scene's own values when absent).
class Weather : public Utilities::SmartScript {
public:
    static constexpr const char* kHorizonFloats[3] = {"_HorizonR", "_HorizonG", "_HorizonB"};

    Engine::Ref<Engine::DirectionalLight> _sun;  // empty: the scene's first sun
    bool enableCustomWeathers = true;            // kept for the asset's layout; nothing reads it

    void SetWeather(const WeatherPreset& preset);

    // Drawn at start and kept; never applied by itself.
    const WeatherPreset& DrawnPreset() const { return _weatherPreset; }

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;

private:
    Engine::RenderSettings& SceneRenderSettings();

    WeatherPreset _weatherPreset;
    Engine::Ref<Engine::Transform> _playerTransform;
};

}  // namespace Velkin::Gameplay
