// Object references (Ref) and type names (TypeName).
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

namespace Sample::Inner {
struct Probe {};
}  // namespace Sample::Inner

using namespace Engine;

namespace {

TEST(References, EmptyWhenNothingStoredOrTheObjectDied) {
    Runtime runtime;
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("T");
    Ref<SceneObject> none;
    EXPECT_TRUE(none.IsEmpty());
    // Going through an empty reference throws Error instead of reading a null pointer.
    EXPECT_THROW(none->Name(), Error);

    SceneObject& object = scene.CreateObject("A");
    Ref<SceneObject> ref(object);
    Ref<Transform> transform(object.GetTransform());
    EXPECT_EQ(ref->Name(), "A");
    DestroyImmediate(object);
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_TRUE(transform.IsEmpty());

    // The freed slot is reused by the next object; the old handle must not see it.
    SceneObject& next = scene.CreateObject("B");
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_NE(ref.Id(), Ref<SceneObject>(next).Id());
}

TEST(References, OutliveTheirRuntime) {
    // Declared outside the block so that it is asked again after the runtime's destructor has run.
    Ref<SceneObject> ref;
    {
        Runtime runtime;
        ref = Ref<SceneObject>(runtime.Scenes().ReplaceWithEmpty("T").CreateObject("A"));
        EXPECT_FALSE(ref.IsEmpty());
    }
    EXPECT_TRUE(ref.IsEmpty());
}

TEST(TypeNames, FullNamesUseDotsAndSimpleNamesTheLastPiece) {
    EXPECT_EQ(TypeName<Sample::Inner::Probe>(), "Sample.Inner.Probe");
    EXPECT_EQ(SimpleTypeName<Sample::Inner::Probe>(), "Probe");
    // The cut is made at the last dot outside the angle brackets; the dots of the template
    // argument don't count.
    EXPECT_EQ(SimpleTypeName("Engine.Ref<Velkin.Core.GameStateMachine>"), "Ref<Velkin.Core.GameStateMachine>");
}

}  // namespace
