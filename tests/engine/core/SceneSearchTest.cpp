// Scene-wide searches by type, in the situations where a per-type index of the scene's
// components could drift from the scene itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "tests/support/Frame.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using TestSupport::kFrame;

// Three levels of one family, so a search for Base has to match classes derived from it directly
// and indirectly. Unrelated shares only Component with them and checks that a search doesn't take
// too much.
class Base : public Component {};
class Derived : public Base {};
class MoreDerived : public Derived {};
class Unrelated : public Component {};

// A search type that is not a component: found by casting across.
struct Tag {
    virtual ~Tag() = default;
};
// Derives from Component directly, so a search for Tag finds it and one for Base does not.
class Tagged : public Component, public Tag {};

class SceneSearch : public ::testing::Test {
protected:
    Runtime runtime;
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Test");

    // Goes through the scene manager, so it covers the active scene and then the objects kept
    // across loads. Tests that need a single scene call CollectComponents on it instead.
    template <class T>
    std::vector<T*> Find() {
        return runtime.Scenes().FindAll<T>();
    }
};

TEST_F(SceneSearch, ComponentsAddedAfterASearchAreFound) {
    SceneObject& a = scene.CreateObject("A");
    auto& first = a.AddComponent<Derived>();
    EXPECT_THAT(Find<Base>(), ElementsAre(&first));
    // An empty result must not stick: the same search has to find a component once the class turns
    // up below.
    EXPECT_THAT(Find<MoreDerived>(), IsEmpty());

    // Another of a class already seen, and one of a class new to the scene.
    auto& second = scene.CreateObject("B").AddComponent<Derived>();
    auto& third = scene.CreateObject("C").AddComponent<MoreDerived>();
    EXPECT_THAT(Find<Base>(), ElementsAre(&first, &second, &third));
    EXPECT_THAT(Find<Derived>(), ElementsAre(&first, &second, &third));
    EXPECT_THAT(Find<MoreDerived>(), ElementsAre(&third));
    EXPECT_THAT(Find<Unrelated>(), IsEmpty());
}

TEST_F(SceneSearch, BaseTypesAndInterfacesFindEveryMatchingClassInSceneOrder) {
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    // B gets a component before A does, so order of adding and scene order differ from the start.
    auto& bDerived = b.AddComponent<Derived>();
    a.AddComponent<Unrelated>();
    auto& aMore = a.AddComponent<MoreDerived>();
    auto& aBase = a.AddComponent<Base>();
    auto& bTagged = b.AddComponent<Tagged>();
    auto& aTagged = a.AddComponent<Tagged>();
    auto& bBase = b.AddComponent<Base>();

    // Object order first, then the order of the components on each object, whatever
    // order they were added in.
    EXPECT_THAT(Find<Base>(), ElementsAre(&aMore, &aBase, &bDerived, &bBase));
    EXPECT_THAT(Find<Derived>(), ElementsAre(&aMore, &bDerived));
    // The Tag part may lie at another address than the component that holds it, so the expected
    // pointers are converted to Tag* before comparing.
    const std::vector<Tag*> tags = Find<Tag>();
    EXPECT_THAT(tags, ElementsAre(static_cast<Tag*>(&aTagged), static_cast<Tag*>(&bTagged)));
    // Three components of the Base family on A and B besides one plain Base each would overcount:
    // the seven are one Derived, one MoreDerived, two Base, two Tagged and one Unrelated.
    EXPECT_EQ(Find<Component>().size(), 7u);
    EXPECT_EQ(runtime.Scenes().FindFirst<Base>(), &aMore);
}

TEST_F(SceneSearch, OrderFollowsObjectsWhenOlderObjectsGainComponentsLater) {
    SceneObject& a = scene.CreateObject("A");
    auto& a1 = a.AddComponent<Derived>();
    SceneObject& b = scene.CreateObject("B");
    auto& b1 = b.AddComponent<Derived>();
    EXPECT_THAT(Find<Derived>(), ElementsAre(&a1, &b1));

    auto& a2 = a.AddComponent<Derived>();
    SceneObject& c = scene.CreateObject("C");
    auto& c1 = c.AddComponent<Derived>();
    // A different class from a1 and a2, yet it must land between a2 and b1: results are ordered by
    // object across classes, not class by class.
    auto& a3 = a.AddComponent<MoreDerived>();
    auto& b2 = b.AddComponent<Derived>();
    EXPECT_THAT(Find<Derived>(), ElementsAre(&a1, &a2, &a3, &b1, &b2, &c1));

    // Removing from the middle keeps the rest in order.
    DestroyImmediate(b1);
    DestroyImmediate(a2);
    EXPECT_THAT(Find<Derived>(), ElementsAre(&a1, &a3, &b2, &c1));
}

struct DestroyCase {
    const char* name;
    std::function<void(SceneObject&, Component&)> destroy;
    // True when searches must leave the component out straight after the call, even if its actual
    // destruction waits for the end of the frame.
    bool goneBeforeFrameEnds;
};

TEST_F(SceneSearch, DestroyedComponentsAreNotFound) {
    const DestroyCase cases[] = {
        {"deferred component", [](SceneObject&, Component& c) { Destroy(c); }, true},
        {"deferred object", [](SceneObject& o, Component&) { Destroy(o); }, true},
        {"immediate component", [](SceneObject&, Component& c) { DestroyImmediate(c); }, true},
        {"immediate object", [](SceneObject& o, Component&) { DestroyImmediate(o); }, true},
        {"object after a delay", [](SceneObject& o, Component&) { Destroy(o, 0.5f); }, false},
    };
    for (const DestroyCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from an empty active scene, so nothing left by the previous one shows
        // up. The fixture's scene reference is not used here, as it was bound to the first scene.
        runtime.Scenes().ReplaceWithEmpty("Test");
        Scene& current = runtime.Scenes().Active();
        auto& keep = current.CreateObject("Keep").AddComponent<Derived>();
        SceneObject& doomedObject = current.CreateObject("Doomed");
        auto& doomed = doomedObject.AddComponent<Derived>();
        auto& later = current.CreateObject("Later").AddComponent<Derived>();
        // Searching before the destroy matters: a result already built from all three components
        // then has to be brought up to date.
        EXPECT_THAT(Find<Base>(), ElementsAre(&keep, &doomed, &later));

        test.destroy(doomedObject, doomed);
        if (test.goneBeforeFrameEnds) {
            EXPECT_THAT(Find<Base>(), ElementsAre(&keep, &later));
        }
        // 40 frames are about 0.67 s, enough for the 0.5 s delay of the last case to run out as
        // well.
        for (int i = 0; i < 40; ++i) runtime.Step(kFrame);
        EXPECT_THAT(Find<Base>(), ElementsAre(&keep, &later));
        // The scene still takes components of that class afterwards.
        auto& again = current.CreateObject("Again").AddComponent<Derived>();
        EXPECT_THAT(Find<Base>(), ElementsAre(&keep, &later, &again));
    }
}

TEST_F(SceneSearch, AClassWhoseComponentsAllWentBeforeTheFirstSearchIsFoundWhenItReturns) {
    // Created and destroyed before any search, so the scene has met the class but holds no
    // component of it when the first search runs.
    DestroyImmediate(scene.CreateObject("Gone").AddComponent<MoreDerived>());
    EXPECT_THAT(Find<Base>(), IsEmpty());
    EXPECT_THAT(Find<Unrelated>(), IsEmpty());
    auto& back = scene.CreateObject("Back").AddComponent<MoreDerived>();
    EXPECT_THAT(Find<Base>(), ElementsAre(&back));
    EXPECT_THAT(Find<Unrelated>(), IsEmpty());
}

TEST_F(SceneSearch, DeactivatedObjectsDropOutAndComeBackInTheirPlace) {
    SceneObject& parent = scene.CreateObject("Parent");
    auto& onParent = parent.AddComponent<Derived>();
    SceneObject& child = scene.CreateObject("Child", &parent.GetTransform());
    auto& onChild = child.AddComponent<Derived>();
    auto& last = scene.CreateObject("Last").AddComponent<Derived>();

    parent.SetActive(false);
    EXPECT_THAT(Find<Base>(), ElementsAre(&last));
    // Changes the child's own flag while its parent is off. Switching the parent on then brings
    // back onParent alone, until the child's flag is set again.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(Find<Base>(), ElementsAre(&onParent, &last));
    child.SetActive(true);
    // The child returns between the other two, where it stood before, and not at the end.
    EXPECT_THAT(Find<Base>(), ElementsAre(&onParent, &onChild, &last));

    // A disabled component on an active object is still found.
    onChild.SetEnabled(false);
    EXPECT_THAT(Find<Base>(), ElementsAre(&onParent, &onChild, &last));
}

TEST_F(SceneSearch, AdoptedObjectsAreFoundInTheirNewSceneOnly) {
    auto& stays = scene.CreateObject("Stays").AddComponent<Derived>();
    SceneObject& root = scene.CreateObject("Root");
    auto& onRoot = root.AddComponent<Derived>();
    auto& onChild = scene.CreateObject("Child", &root.GetTransform()).AddComponent<Derived>();
    // Built directly and not through the scene manager, so it is searched by itself with
    // CollectComponents.
    Scene other("Other");
    auto& resident = other.CreateObject("Resident").AddComponent<Derived>();

    std::vector<Derived*> found;
    other.CollectComponents(found);
    EXPECT_THAT(found, ElementsAre(&resident));

    // Moves the root with its subtree, so the child and its component change scene without being
    // named.
    other.Adopt(scene, root);
    found.clear();
    other.CollectComponents(found);
    EXPECT_THAT(found, ElementsAre(&resident, &onRoot, &onChild)) << "after the objects already there";
    found.clear();
    scene.CollectComponents(found);
    EXPECT_THAT(found, ElementsAre(&stays));

    // Components added in the new scene, and destroys there, keep to that scene.
    auto& added = root.AddComponent<MoreDerived>();
    // Goes to the old scene after the move, which checks that it still takes new components of a
    // class that just left it.
    auto& newcomer = scene.CreateObject("Newcomer").AddComponent<Derived>();
    other.DestroyNow(onChild);
    found.clear();
    other.CollectComponents(found);
    EXPECT_THAT(found, ElementsAre(&resident, &onRoot, &added));
    found.clear();
    scene.CollectComponents(found);
    EXPECT_THAT(found, ElementsAre(&stays, &newcomer));
    other.Unload();
}

TEST_F(SceneSearch, ObjectsKeptAcrossLoadsAreFoundAfterTheActiveScene) {
    SceneObject& music = scene.CreateObject("Music");
    auto& kept = music.AddComponent<Derived>();
    runtime.Scenes().KeepAcrossLoads(music);
    runtime.Scenes().ReplaceWithEmpty("Next");
    auto& fresh = runtime.Scenes().Active().CreateObject("Fresh").AddComponent<Derived>();
    // The kept component is older than fresh but comes after it, because the active scene is
    // searched first.
    EXPECT_THAT(Find<Base>(), ElementsAre(&fresh, &kept));

    // Parenting under an object of another scene moves the object there too.
    SceneObject& mover = runtime.Scenes().Active().CreateObject("Mover");
    auto& moved = mover.AddComponent<Derived>();
    // False gives up the world placement, which doesn't matter here. The check on the active scene
    // below confirms that Mover has left it.
    mover.GetTransform().SetParent(&music.GetTransform(), false);
    EXPECT_THAT(Find<Base>(), ElementsAre(&fresh, &kept, &moved));
    std::vector<Base*> active;
    runtime.Scenes().Active().CollectComponents(active);
    EXPECT_THAT(active, ElementsAre(&fresh));
}

}  // namespace
