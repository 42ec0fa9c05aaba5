/*
 * Checks how a Weather component restyles a street level: which levels get a preset, what the
 * preset writes into the render settings and the sun, and how presets are drawn. A test first
 * writes its content with UseSettings or UseStreetContent and then calls Level, which replaces the
 * scene, builds rider, sun and look, adds the weather and runs one frame. The assertions read the
 * outcome through Look, Restyled and the rider and sun pointers, which belong to the scene of the
 * latest Level call.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/core/Error.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/RenderSettings.h"
#include "tests/velkin/Gameplay/StreetFixture.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Gameplay/Weather.h"

using Velkin::Gameplay::GameplaySettings;
using Velkin::Gameplay::Weather;
using Velkin::Gameplay::WeatherSettings;

namespace {

// The authored colours differ from those of the dusk preset, so a kept look cannot be mistaken for
// a restyled one.
constexpr Engine::Color kAuthoredSky{0.3f, 0.5f, 0.9f};
constexpr Engine::Color kAuthoredFog{0.8f, 0.8f, 0.8f};
constexpr Engine::Color kAuthoredSun{1, 1, 0.9f};

class Weathers : public StreetTest::Fixture {
protected:
    // One dusk preset (with a drifting effect unless `withEffect` is false) or `presets`.
    void UseSettings(const std::string& extra = "", bool withEffect = true) {
        // The fragment carries its own trailing comma because it is spliced in before
        // "skyboxMaterial"; the empty string leaves the JSON valid as well.
        const std::string effect = withEffect ? R"("FX": {"template": "Drift"}, )" : "";
        // `extra` is pasted after the brace that closes "weather", so it adds fields to
        // GameplaySettings itself and has to start with a comma, as in `, "weatherFirstLevelGap":
        // 4`.
        UseStreetContent({{"templates/Drift.json", R"({"name": "Drift"})"},
                    {"resources/SkyDusk.json", R"({"type": "MaterialAsset", "kind": "Sky", "color": [0.3, 0.2, 0.5, 1],
                        "floats": [{"name": "_HorizonR", "value": 1}, {"name": "_HorizonG", "value": 0.6},
                                   {"name": "_HorizonB", "value": 0.3}]})"},
                    {"resources/SkyFlat.json", R"({"type": "MaterialAsset", "kind": "Sky", "color": [0.6, 0.6, 0.6, 1]})"},
                    {"resources/GameplaySettings.json",
                     R"({"type": "GameplaySettings", "weather": {"_presets": [{"name": "Dusk", )" + effect +
                         R"("skyboxMaterial": {"asset": "SkyDusk"}, "sunColor": [1, 0.5, 0.2, 1],
                            "fogColor": [0.6, 0.4, 0.5, 1], "fogIntensity": 0.03}]})" + extra + "}"}});
    }

    // A level scene as authored: the rider, a sun and the scene's look; then the weather.
    Weather& Level(int passed, bool withRenderSettings = true) {
        // Replacing the scene lets one test build many levels in turn; what the previous call
        // created is gone, so rider and sun are assigned anew below.
        scene = &runtime.Scenes().ReplaceWithEmpty("Street");
        SetPassedLevels(passed);
        Database();
        rider = &scene->CreateObject("Rider");
        rider->GetTransform().SetPosition({0, 1, 4});
        rider->AddComponent<Velkin::Player>();
        sun = &scene->CreateObject("Sun").AddComponent<Engine::DirectionalLight>();
        sun->color = kAuthoredSun;
        // Without this block the scene has no look, and Look() can then only find one that the
        // weather has made.
        if (withRenderSettings) {
            auto& look = scene->CreateObject("Render settings").AddComponent<Engine::RenderSettings>();
            look.skyTop = look.skyBottom = kAuthoredSky;
            look.fogColor = kAuthoredFog;
            look.fogDensity = 0.01f;
        }
        auto& weather = scene->CreateObject("Weather").AddComponent<Weather>();
        // The sun is linked before the frame below runs, so the preset has a light to colour.
        weather._sun = Engine::Ref<Engine::DirectionalLight>(sun);
        Frames(1);
        return weather;
    }
    // Dereferences the search result unchecked, so render settings must exist by the time this is
    // called.
    Engine::RenderSettings& Look() { return *runtime.Scenes().FindFirst<Engine::RenderSettings>(); }
    // Compares with the base colour of SkyDusk, so the answer means something only with the
    // content from UseSettings.
    bool Restyled() { return Look().skyTop == Engine::Color(0.3f, 0.2f, 0.5f); }

    Engine::SceneObject* rider = nullptr;
    Engine::DirectionalLight* sun = nullptr;
};

// The level whose passed count equals the gap is certain to be restyled, so one run per case is
// enough. Without the field, 0 and 1 keep their look and 2 does not, which puts the default gap at
// 2; with a gap of 4, 3 is kept and 4 is restyled.
TEST_F(Weathers, TheFirstLevelsKeepTheirLookAndTheGapLevelAlwaysGetsAPreset) {
    struct Case {
        const char* gapField;
        int passed;
        bool restyled;
    } const cases[] = {{"", 0, false}, {"", 1, false}, {"", 2, true}, {R"(, "weatherFirstLevelGap": 4)", 3, false},
                       {R"(, "weatherFirstLevelGap": 4)", 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "passed " << c.passed << c.gapField);
        UseSettings(c.gapField);
        Level(c.passed);
        EXPECT_EQ(Restyled(), c.restyled);
        // The one child is the preset's drifting effect, so a level that keeps its look must not
        // get the effect either.
        EXPECT_EQ(rider->GetTransform().ChildCount(), c.restyled ? 1u : 0u);
        if (!c.restyled) {
            EXPECT_TRUE(Look().skyBottom == kAuthoredSky);
            EXPECT_TRUE(Look().fogColor == kAuthoredFog);
            EXPECT_FLOAT_EQ(Look().fogDensity, 0.01f);
            EXPECT_TRUE(sun->color == kAuthoredSun);
        }
    }
}

TEST_F(Weathers, APresetSetsSkyFogAndSunAndHangsItsEffectAboveTheRider) {
    UseSettings();
    Level(2);
    EXPECT_TRUE(Look().skyTop == Engine::Color(0.3f, 0.2f, 0.5f));
    // The material's own colour goes to the top of the sky, while its three _Horizon floats make
    // up the bottom.
    EXPECT_TRUE(Look().skyBottom == Engine::Color(1, 0.6f, 0.3f)) << "the horizon floats";
    EXPECT_TRUE(Look().fog);
    EXPECT_TRUE(Look().fogColor == Engine::Color(0.6f, 0.4f, 0.5f));
    EXPECT_FLOAT_EQ(Look().fogDensity, 0.03f);
    EXPECT_TRUE(sun->color == Engine::Color(1, 0.5f, 0.2f));

    ASSERT_EQ(rider->GetTransform().ChildCount(), 1u);
    const Engine::Transform& effect = rider->GetTransform().Child(0);
    EXPECT_EQ(effect.GetSceneObject().Name(), "Drift");
    EXPECT_EQ(effect.LocalPosition(), glm::vec3(0, 6, 0));
    const glm::vec3 euler = effect.LocalEulerAngles();
    // Checks the direction rather than the angles, since different Euler triples can describe the
    // same rotation; the angles are only printed on failure.
    EXPECT_NEAR(glm::length(effect.Forward() - glm::vec3(0, 1, 0)), 0, 1e-5f) << euler.x << " " << euler.y << " " << euler.z;
}

// The sky material's grading floats set the tone curve, vignette and tint; one it lacks keeps
// the scene's own value.
TEST_F(Weathers, APresetsSkyGradesThePictureAndKeepsWhatItDoesNotSay) {
    // The material names contrast, vignette and red tint only. Level never sets exposure or tint,
    // so the values of 1 expected below are the ones the render settings component started with.
    UseStreetContent({{"resources/SkyGraded.json", R"({"type": "MaterialAsset", "kind": "Sky", "color": [0.3, 0.2, 0.5, 1],
                        "floats": [{"name": "_Contrast", "value": 0.3}, {"name": "_Vignette", "value": 0.4},
                                   {"name": "_TintR", "value": 1.1}]})"},
                      {"resources/GameplaySettings.json",
                       R"({"type": "GameplaySettings", "weather": {"_presets": [{"name": "Graded",
                           "skyboxMaterial": {"asset": "SkyGraded"}, "sunColor": [1, 1, 1, 1],
                           "fogColor": [1, 1, 1, 1], "fogIntensity": 0}]}})"}});
    Level(2);
    EXPECT_FLOAT_EQ(Look().contrast, 0.3f);
    EXPECT_FLOAT_EQ(Look().vignette, 0.4f);
    EXPECT_FLOAT_EQ(Look().exposure, 1.0f);
    EXPECT_TRUE(Look().tint == Engine::Color(1.1f, 1, 1)) << "unnamed channels keep the scene's tint";
}

TEST_F(Weathers, WithoutAnEffectOrASceneLookThePresetStillApplies) {
    // A gap of 0 makes the level with nothing passed the gap level, so the preset is certain here
    // and not left to chance.
    UseSettings(R"(, "weatherFirstLevelGap": 0)", false);
    Level(0, false);
    EXPECT_EQ(rider->GetTransform().ChildCount(), 0u);
    EXPECT_TRUE(Restyled()) << "a look of its own is made for the scene";
    EXPECT_TRUE(sun->color == Engine::Color(1, 0.5f, 0.2f));
}

TEST_F(Weathers, AfterTheGapAboutHalfOfTheLevelsGetAPreset) {
    UseSettings();
    int restyled = 0;
    constexpr int kLevels = 200;
    for (int i = 0; i < kLevels; ++i) {
        // Gives passed counts 3 to 7, all beyond the default gap of 2, where the preset is left to
        // chance.
        Level(3 + i % 5);
        restyled += Restyled();
    }
    // The limits are 70 and 130 of 200. With an even chance the spread is about 7 around 100, so a
    // correct draw falls outside them very rarely.
    EXPECT_GT(restyled, kLevels * 35 / 100);
    EXPECT_LT(restyled, kLevels * 65 / 100);
}

TEST_F(Weathers, PresetsAreDrawnUniformlyAndThereMustBeOne) {
    WeatherSettings weather;
    weather._presets.resize(3);
    std::vector<int> draws(3, 0);
    // Subtracting the start of the array turns the returned reference into an index, which works
    // because randomPreset returns an element of _presets and not a copy. An even draw gives about
    // 200 each with a spread near 12, so 140 leaves ample room.
    for (int i = 0; i < 600; ++i) ++draws[static_cast<std::size_t>(&weather.randomPreset() - weather._presets.data())];
    for (int count : draws) EXPECT_GT(count, 140);

    weather._presets.clear();
    EXPECT_THROW(weather.randomPreset(), Engine::Error);
}

}  // namespace
