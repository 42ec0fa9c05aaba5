// The gameplay facade's player cache, the assets palette and the scene context.
#include <gtest/gtest.h>

#include "tests/velkin/Fixture.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Utilities/AssetsPalette.h"
#include "velkin/Gameplay/CommonGameplayFacade.h"
#include "velkin/Gameplay/SceneContext.h"

namespace VelkinTest {
namespace {

class FacadeAndTools : public Fixture {};

TEST_F(FacadeAndTools, ThePlayerCacheIsFoundNeverCreatedAndFollowsTheScene) {
    EXPECT_EQ(Velkin::Utilities::CommonGameplayFacade::_player(), nullptr);
    EXPECT_EQ(ObjectCount(), 0u) << "nothing is created";
    Velkin::Player& first = scene->CreateObject("Rider").AddComponent<Velkin::Player>();
    EXPECT_EQ(Velkin::Utilities::CommonGameplayFacade::_player(), &first);
    // The old scene goes together with its player, so the fixture's pointer must move to the new
    // scene before anything is created there, and the cache must give up the old player too.
    scene = &runtime.Scenes().ReplaceWithEmpty("Next");
    EXPECT_EQ(Velkin::Utilities::CommonGameplayFacade::_player(), nullptr);
    Velkin::Player& next = scene->CreateObject("Rider").AddComponent<Velkin::Player>();
    EXPECT_EQ(Velkin::Utilities::CommonGameplayFacade::_player(), &next);
}

TEST_F(FacadeAndTools, ThePaletteAndTheSceneContextLoad) {
    UseContent({{"resources/AssetsPalette.json", R"({"type": "AssetsPalette", "_favourites": ["HapticSettings", "Layers"]})"},
                {"scenes/Level_1.json", R"({"objects": [
                    {"name": "Context", "components": [{"type": "SceneContext", "finish": "finish"}]},
                    {"name": "Finish", "id": "finish", "components": [{"type": "Finish"}]}]})"}},
               {"Level_1"});
    const auto* palette = Velkin::Tools::AssetsPalette::Instance();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->_favourites, (std::vector<std::string>{"HapticSettings", "Layers"}));
    ASSERT_TRUE(runtime.Scenes().LoadNow("Level_1"));
    const auto* context = runtime.Scenes().FindFirst<Velkin::Utilities::SceneContext>();
    ASSERT_NE(context, nullptr);
    // The JSON gives one object the id "finish", and the reference resolves to the Finish
    // component on that object.
    EXPECT_EQ(context->finish.Get(), runtime.Scenes().FindFirst<Velkin::Finish>());
}

}  // namespace
}  // namespace VelkinTest
