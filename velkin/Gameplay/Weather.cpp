#include "velkin/Gameplay/Weather.h"

#include <glm/vec3.hpp>

#include <string_view>

#include "engine/content/Instantiate.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderSettings.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::Gameplay {
namespace {

constexpr glm::vec3 kEffectOffset{0, 6, 0};     // above the rider's head
constexpr glm::vec3 kEffectRotation{-90, 0, 0};  // effects are authored along +Z; this turns them skyward

// Starts from the material's colour and replaces just the channels whose named float is present,
// so a sky with none of them gets a horizon equal to its top colour.
Engine::Color HorizonOf(const Engine::MaterialAsset& sky) {
    Engine::Color horizon = sky.color;
    float* channels[3] = {&horizon.r, &horizon.g, &horizon.b};
    for (const Engine::MaterialFloat& value : sky.floats)
        for (int i = 0; i < 3; ++i)
            if (value.name == Weather::kHorizonFloats[i]) *channels[i] = value.value;
    return horizon;
}

// The sky material's float of that name, or `fallback` when it has none.
float SkyFloat(const Engine::MaterialAsset& sky, std::string_view name, float fallback) {
    for (const Engine::MaterialFloat& value : sky.floats)
        if (value.name == name) return value.value;
    return fallback;
}

}  // namespace

void Weather::Describe(Engine::TypeBuilder& type) {
    type.Field("_sun", &Weather::_sun).Field("enableCustomWeathers", &Weather::enableCustomWeathers);
}

void Weather::OnStart() {
    const GameplaySettings* settings = GameplaySettings::Instance();
    // The preset and the level gap below both come from this asset, so there is nothing to fall
    // back on.
    if (!settings) throw Engine::Error("The weather needs the GameplaySettings asset, which is missing or could not be read (said above)!");
    const WeatherSettings& weather = settings->weather;

    _weatherPreset = weather.randomPreset();
    if (Player* player = Find<Player>()) _playerTransform = Engine::Ref<Engine::Transform>(&player->GetTransform());

    const int passed = Utilities::CommonLazyFacade::_db()->PassedLevels.Value();
    const int gap = settings->weatherFirstLevelGap;
    // With a gap of 3, a player who has passed 2 levels keeps the scene's own look, one who has
    // passed 3 is sure to get a preset, and from 4 on it depends on the draw below.
    if (passed == gap) SetWeather(weather.randomPreset());
    if (passed > gap && Utilities::DMath::Random(0, 1) <= 0) SetWeather(weather.randomPreset());
}

void Weather::SetWeather(const WeatherPreset& preset) {
    if (const Engine::SceneObject* effect = preset.FX.Get()) {
        if (Engine::Transform* rider = _playerTransform.Get()) {
            // As a child of the rider the copy moves along with it, so the offset and rotation are
            // local and set only once.
            Engine::SceneObject& copy = Engine::Instantiate(*effect, rider);
            copy.GetTransform().SetLocalPosition(kEffectOffset);
            copy.GetTransform().SetLocalEulerAngles(kEffectRotation);
        } else {
            Engine::Log::Error("Weather '" + preset.name + "' has an effect to follow the rider, but there is no Player");
        }
    }

    Engine::RenderSettings& scene = SceneRenderSettings();
    // A preset without a sky leaves the sky and grading as they are; its fog and sun colour still
    // apply.
    if (const Engine::MaterialAsset* sky = preset.skyboxMaterial.Get()) {
        scene.skyTop = sky->color;
        scene.skyBottom = HorizonOf(*sky);
        // The scene's current value is the fallback, so a sky lacking one of these floats leaves
        // that setting unchanged.
        scene.exposure = SkyFloat(*sky, "_Exposure", scene.exposure);
        scene.contrast = SkyFloat(*sky, "_Contrast", scene.contrast);
        scene.vignette = SkyFloat(*sky, "_Vignette", scene.vignette);
        scene.tint = Engine::Color(SkyFloat(*sky, "_TintR", scene.tint.r), SkyFloat(*sky, "_TintG", scene.tint.g),
                                   SkyFloat(*sky, "_TintB", scene.tint.b), 1.0f);
    }
    scene.fogColor = preset.fogColor;
    scene.fogDensity = preset.fogIntensity;
    // The renderer draws fog only when it is switched on; a preset's density is meant to show.
    scene.fog = preset.fogIntensity > 0;

    Engine::DirectionalLight* sun = _sun.Get();
    // A sun assigned in the editor wins; otherwise the scene is searched, and with no light at all
    // the colour is simply not applied.
    if (!sun) sun = Find<Engine::DirectionalLight>();
    if (sun) sun->color = preset.sunColor;
}

// Gives back the scene's settings, adding them to the weather's own object if there are none, so
// the caller has something to write to.
Engine::RenderSettings& Weather::SceneRenderSettings() {
    if (auto* settings = Find<Engine::RenderSettings>()) return *settings;
    // Without one the renderer uses the defaults; a fresh component starts from the same.
    return GetSceneObject().AddComponent<Engine::RenderSettings>();
}

}  // namespace Velkin::Gameplay
