// The gameplay settings asset and the shipped rider and paper templates that read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Instantiate.h"
#include "tests/velkin/Gameplay/RiderFixture.h"
#include "velkin/Core/GameState.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/Hand.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Gameplay/PlayerShooting.h"

namespace VelkinTest {
namespace {

using Velkin::Gameplay::GameplaySettings;

// Copies the whole file through its stream buffer. A file that can't be opened gives an empty
// string instead of an exception, so a wrong path isn't reported here.
std::string ReadShipped(const std::string& relative) {
    std::ifstream in(std::filesystem::path(PAPERROUTE_SOURCE_DIR) / "content" / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SettingsTest : public RiderFixture {};

TEST_F(SettingsTest, EverySectionLoadsFromTheAsset) {
    // The shipped layer file is needed because paperLayer and TNTLayer give their layers by name,
    // and the bit numbers expected below come from it.
    UseContent({{"resources/Layers.json", ReadShipped("resources/Layers.json")},
                {"resources/GameplaySettings.json", R"({"type": "GameplaySettings",
        "paperLayer": ["Aim", "Destructible", "Enemy"], "aimLayer": 5, "TNTLayer": ["Enemy", "Ragdoll"],
        "enemiesSettings": {"moneyReward": [3, 6], "viewRange": 12, "humanAttackRange": 1.5,
                            "dogAttackRange": 1.2, "moveSpeed": 4.5},
        "rewardsSettings": {"rewardPrefab": {"template": "Label"}},
        "TNT": {"TNTRadius": 5, "TNTExplosionForce": 800},
        "windows": {"explosionForceRadius": 2, "explosionForce": [100, 200], "effect": {"template": "Shatter"}},
        "levelGenerator": {"_parts": [{"template": "PartA"}, {"template": "PartB"}],
                           "finishPartPrefab": {"template": "Finish"}, "_minMaxPartCount": [3, 9],
                           "_maxLengthLevelNumber": 20, "levelPresets": [{"parts": [{"template": "PartB"}]}]},
        "weather": {"_presets": [{"name": "Rain", "FX": {"template": "Shatter"}, "sunColor": "#ff8000",
                                  "fogColor": [0.5, 0.5, 0.5], "fogIntensity": 0.02}]},
        "paperAir": true, "paperPrefab": {"template": "Roll"}, "paperAirPrefab": {"template": "Roll"},
        "winStopDelay": 0.5, "winStopDuration": 1, "stickyHandPrefab": {"template": "Label"},
        "weatherOneByChance": 3})"},
                {"templates/Label.json", R"({"name": "Label"})"},
                {"templates/Shatter.json", R"({"name": "Shatter"})"},
                {"templates/PartA.json", R"({"name": "PartA"})"},
                {"templates/PartB.json", R"({"name": "PartB"})"},
                {"templates/Finish.json", R"({"name": "Finish"})"},
                {"templates/Roll.json", R"({"name": "Roll", "components": [{"type": "Paper"}]})"}});
    const GameplaySettings* s = GameplaySettings::Instance();
    ASSERT_NE(s, nullptr);
    // The names in a list are joined into one mask. Enemy is in both lists, which is why layer 8
    // is in both expected masks.
    EXPECT_EQ(s->paperLayer, Engine::LayerMask::Of(10) | Engine::LayerMask::Of(11) | Engine::LayerMask::Of(8));
    // A plain number is taken as the mask's bits, not as a layer index: 5 is binary 101, so it
    // means layers 0 and 2 and not layer 5.
    EXPECT_EQ(s->aimLayer.bits, 5u);
    EXPECT_EQ(s->TNTLayer, Engine::LayerMask::Of(8) | Engine::LayerMask::Of(12));
    EXPECT_EQ(s->enemiesSettings.moneyReward, glm::vec2(3, 6));
    EXPECT_EQ(s->enemiesSettings.moveSpeed, 4.5f);
    EXPECT_EQ(s->enemiesSettings.dogAttackRange, 1.2f);
    EXPECT_EQ(s->rewardsSettings.rewardPrefab->Name(), "Label");
    EXPECT_EQ(s->TNT.TNTExplosionForce, 800);
    EXPECT_EQ(s->windows.explosionForce, glm::vec2(100, 200));
    EXPECT_EQ(s->windows.effect->Name(), "Shatter");
    ASSERT_EQ(s->levelGenerator._parts.size(), 2u);
    EXPECT_EQ(s->levelGenerator._parts[1]->Name(), "PartB");
    EXPECT_EQ(s->levelGenerator.finishPartPrefab->Name(), "Finish");
    EXPECT_EQ(s->levelGenerator._minMaxPartCount, glm::vec2(3, 9));
    EXPECT_EQ(s->levelGenerator._maxLengthLevelNumber, 20);
    ASSERT_EQ(s->levelGenerator.levelPresets.size(), 1u);
    EXPECT_EQ(s->levelGenerator.levelPresets[0].parts.at(0)->Name(), "PartB");
    ASSERT_EQ(s->weather._presets.size(), 1u);
    EXPECT_EQ(s->weather._presets[0].name, "Rain");
    // The preset gives no skybox, so the reference stays empty and the rest of the preset still
    // loads.
    EXPECT_TRUE(s->weather._presets[0].skyboxMaterial.IsEmpty());
    // The hex pair 80 is 128 out of 255, so green is about 0.502 and not exactly one half.
    EXPECT_FLOAT_EQ(s->weather._presets[0].sunColor.g, 128.0f / 255);
    EXPECT_FLOAT_EQ(s->weather._presets[0].fogIntensity, 0.02f);
    EXPECT_TRUE(s->paperAir);
    // paperPrefab refers to the Paper component and not to the object, so the Roll template has to
    // carry one, and the name is reached through GetSceneObject.
    EXPECT_EQ(s->paperPrefab->GetSceneObject().Name(), "Roll");
    EXPECT_EQ(s->stickyHandPrefab->Name(), "Label");
    EXPECT_EQ(s->weatherOneByChance, 3);
    EXPECT_EQ(s->weatherFirstLevelGap, 2) << "the default when the asset leaves it out";
}

TEST_F(SettingsTest, UnitsFetchTheSettingsAtStart) {
    // Opens up gs, which the Unit base fills in, so that the test can read it.
    class Probe : public Velkin::Unit {
    public:
        const GameplaySettings* Settings() const { return gs.Get(); }
    };
    UseContent({{"resources/GameplaySettings.json", R"({"type": "GameplaySettings", "weatherFirstLevelGap": 4})"}});
    auto& unit = scene->CreateObject("Unit").AddComponent<Probe>();
    // Adding the component doesn't fetch the settings yet. They are there only once a frame has
    // run, so code that runs before a unit has started can't rely on gs.
    EXPECT_EQ(unit.Settings(), nullptr);
    Frames(1);
    ASSERT_NE(unit.Settings(), nullptr);
    EXPECT_EQ(unit.Settings()->weatherFirstLevelGap, 4);
}

// The shipped rider and paper templates, with the shipped layers, run as the game runs them.
class ShippedTemplates : public RiderFixture {
protected:
    // The content is set in the constructor, so it is in place before a test body looks up a
    // template. The inline settings hold just what a throw needs: the layer to aim at and the two
    // paper templates.
    ShippedTemplates() {
        std::vector<std::pair<std::string, std::string>> files = {
            {"resources/Layers.json", ReadShipped("resources/Layers.json")},
            {"templates/Rider.json", ReadShipped("templates/Rider.json")},
            {"templates/Paper.json", ReadShipped("templates/Paper.json")},
            {"templates/PaperAir.json", ReadShipped("templates/PaperAir.json")},
            {"resources/GameplaySettings.json", R"({"type": "GameplaySettings", "paperLayer": ["Aim"],
                "paperPrefab": {"template": "Paper"}, "paperAirPrefab": {"template": "PaperAir"}})"}};
        // The rider's and the papers' materials, animations and sounds.
        const auto resources = std::filesystem::path(PAPERROUTE_SOURCE_DIR) / "content" / "resources";
        // rfind with position 0 is a starts-with test. GameplaySettings.json begins with none of
        // the three prefixes, so the inline settings above stay the only ones in the list. A new
        // resource that the templates use must match a prefix or be added by hand.
        for (const auto& entry : std::filesystem::directory_iterator(resources)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Rider", 0) == 0 || name.rfind("Paper", 0) == 0 || name.rfind("Sound", 0) == 0)
                files.emplace_back("resources/" + name, ReadShipped("resources/" + name));
        }
        UseContent(files);
    }
};

TEST_F(ShippedTemplates, TheRiderRidesThrowsAndFalls) {
    Engine::SceneObject* rider = runtime.Content()->FindTemplate("Rider");
    ASSERT_NE(rider, nullptr);
    scene->CreateObject("Camera").AddComponent<Engine::CameraComponent>();
    Engine::SceneObject& copy = Engine::Instantiate(*rider, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    Engine::LogCapture log;
    Frames(2);
    // The message is built only when the expectation fails, which means the list has an entry, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    auto& player = *copy.GetComponent<Velkin::Player>();
    // While the rider is riding, the character model is off; the checks after LoseState expect it
    // to be on.
    EXPECT_FALSE(player._playerCharacter->ActiveSelf());
    EXPECT_TRUE(player._hand->ActiveSelf());
    EXPECT_TRUE(player._bikeRB->IsKinematic());
    EXPECT_GT(copy.GetTransform().Position().z, 0) << "it rolls down +Z";
    ASSERT_NE(copy.GetComponent<Engine::Collider>(), nullptr);
    EXPECT_EQ(copy.Layer(), 6) << "on the Player layer, which papers pass through";

    auto* shooting = runtime.Scenes().FindFirst<Velkin::PlayerShooting>();
    ASSERT_NE(shooting, nullptr);
    // The tap is queued for the very next frame, so the single frame below both reads it and makes
    // the paper.
    Input().QueueTap(runtime.GetTime().FrameCount() + 1, {270, 480});
    Frames(1);
    auto papers = runtime.Scenes().FindAll<Velkin::Paper>();
    ASSERT_EQ(papers.size(), 1u);
    EXPECT_FALSE(shooting->hand->papersRoot->ActiveSelf());
    Frames(60);
    EXPECT_TRUE(shooting->hand->papersRoot->ActiveSelf()) << "the throw animation hands over a new paper";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // No frame runs between the push and the three checks, so the player has to react to the state
    // change within Push itself.
    machine->Push<Velkin::Core::LoseState>();
    EXPECT_TRUE(player.IsDead());
    EXPECT_TRUE(player._playerCharacter->ActiveSelf());
    EXPECT_TRUE(player._loseCam->Enabled());
    Frames(30);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ShippedTemplates, BothPapersFlyAndLand) {
    for (const char* name : {"Paper", "PaperAir"}) {
        SCOPED_TRACE(name);
        Engine::SceneObject* original = runtime.Content()->FindTemplate(name);
        ASSERT_NE(original, nullptr);
        Engine::SceneObject& floor = scene->CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -1, 0});
        // The floor's top is at -1 + 0.2 / 2 = -0.9, which is the height the paper is thrown to.
        floor.AddComponent<Engine::BoxCollider>().SetSize({100, 0.2f, 100});
        Engine::SceneObject& copy = Engine::Instantiate(*original, {0, 1, 0}, glm::quat(1, 0, 0, 0));
        Velkin::Paper& paper = *copy.GetComponent<Velkin::Paper>();
        Frames(1);
        paper.ThrowToPoint({0, -0.9f, 6});
        // This reference goes empty when the object is destroyed. After the long wait only alive
        // may be used, since paper and copy would then refer to a removed object.
        const Engine::Ref<Engine::SceneObject> alive(copy);
        Frames(30);
        // Thirty frames are half a second. By then the paper must have landed, which shows as
        // gravity switched on and the trail switched off.
        EXPECT_TRUE(paper._rb->UseGravity());
        EXPECT_FALSE(paper.trail->Enabled());
        Frames(60 * 6);
        EXPECT_TRUE(alive.IsEmpty()) << "removed a while after landing";
        // Both passes share one scene, so this floor goes before the next pass puts its own in the
        // same place.
        Engine::DestroyImmediate(floor);
    }
}

}  // namespace
}  // namespace VelkinTest
