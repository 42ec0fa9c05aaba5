// The lookup sugar of SmartScript and the component extensions: searches, type tests, layers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/velkin/Fixture.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Utilities/ComponentExtensions.h"
#include "velkin/Utilities/GameplaySugar.h"
#include "velkin/Utilities/SmartScript.h"
#include "velkin/Utilities/SmartScriptAlloc.h"

using namespace Velkin::Utilities;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace VelkinTest {

class Target : public Engine::Component {};
// No test adds this to an object, so lookups for it exercise the not-found path. Expected messages
// spell it VelkinTest.Absent, so a rename or a move to another namespace has to reach those
// strings as well.
class Absent : public Engine::Component {};
class Holder : public SmartScript {};
class AllocHolder : public SmartScriptAlloc {};

namespace {

// Turns a thrown Engine::Error into its text, and a call that throws nothing into a fixed marker,
// so a missing error fails as a readable text mismatch. Exceptions of other types pass through to
// the test.
template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const Engine::Error& error) {
        return error.what();
    }
    return "(no error)";
}

// Lets singular and plural lookups share one expected type. A null answer becomes an empty list
// rather than a list holding null, so {} in the table means nothing was found.
std::vector<Target*> AsList(Target* t) { return t ? std::vector<Target*>{t} : std::vector<Target*>{}; }

// Root(r1)
//   Mid(m1, m2)
//     Leaf(l1)
//     Off(o1), inactive
// Elsewhere(e1)
// OffRoot(x1), inactive
class Lookups : public Fixture {
protected:
    // Runs after the member initializers below, so the components on both objects are added while
    // those objects are still active.
    Lookups() {
        off.SetActive(false);
        offRoot.SetActive(false);
    }
    // Members initialize in declaration order, so a parent has to be declared before its children.
    // The order also fixes expected lists: m1 comes before m2, and the Root tree before Elsewhere.
    Engine::SceneObject& root = scene->CreateObject("Root");
    Target& r1 = root.AddComponent<Target>();
    Engine::SceneObject& mid = scene->CreateObject("Mid", &root.GetTransform());
    Target& m1 = mid.AddComponent<Target>();
    Target& m2 = mid.AddComponent<Target>();
    // Sits on Mid, so its own lookups start from the same place as GameplaySugar calls given mid.
    Holder& holder = mid.AddComponent<Holder>();
    Engine::SceneObject& leaf = scene->CreateObject("Leaf", &mid.GetTransform());
    Target& l1 = leaf.AddComponent<Target>();
    Engine::SceneObject& off = scene->CreateObject("Off", &mid.GetTransform());
    Target& o1 = off.AddComponent<Target>();
    // Gives the SmartScript lookups an inactive starting point, which the fromOff column
    // describes.
    Holder& offHolder = off.AddComponent<Holder>();
    Engine::SceneObject& elsewhere = scene->CreateObject("Elsewhere");
    Target& e1 = elsewhere.AddComponent<Target>();
    Engine::SceneObject& offRoot = scene->CreateObject("OffRoot");
    // Must be missing from the Finds answers: being a root object does not make an inactive object
    // searchable.
    Target& x1 = offRoot.AddComponent<Target>();
};

// The eight kinds, on SmartScript and on both GameplaySugar forms.
TEST_F(Lookups, EachKindSearchesItsPlace) {
    // One lookup kind with three ways to call it. The three must agree, so they share the expected
    // answers.
    struct Row {
        const char* kind;
        std::function<std::vector<Target*>(const Holder&)> smart;
        std::function<std::vector<Target*>(const Engine::SceneObject&)> sugar;
        std::function<std::vector<Target*>(const Engine::Component&)> sugarOnComponent;
        std::vector<Target*> fromMid;
        std::vector<Target*> fromOff;
    };
    // Get and Gets ignore whether the object is active, so Off still yields o1. ChildrenGets from
    // Mid lists the object's own m1 and m2, then l1, and skips o1 because Off is inactive; from
    // Off it finds nothing, as the start itself is inactive. ParentGets from Off leaves out o1 for
    // the same reason but goes on up to m1, m2 and r1. Find and Finds give the same answer from
    // both starts, since they search the scene.
    const std::vector<Row> rows = {
        {"Get", [](const Holder& h) { return AsList(h.Get<Target>()); },
         [](const Engine::SceneObject& o) { return AsList(GameplaySugar::Get<Target>(o)); },
         [](const Engine::Component& c) { return AsList(GameplaySugar::Get<Target>(c)); }, {&m1}, {&o1}},
        {"Gets", [](const Holder& h) { return h.Gets<Target>(); },
         [](const Engine::SceneObject& o) { return GameplaySugar::Gets<Target>(o); },
         [](const Engine::Component& c) { return GameplaySugar::Gets<Target>(c); }, {&m1, &m2}, {&o1}},
        {"ChildrenGet", [](const Holder& h) { return AsList(h.ChildrenGet<Target>()); },
         [](const Engine::SceneObject& o) { return AsList(GameplaySugar::ChildrenGet<Target>(o)); },
         [](const Engine::Component& c) { return AsList(GameplaySugar::ChildrenGet<Target>(c)); }, {&m1}, {}},
        {"ChildrenGets", [](const Holder& h) { return h.ChildrenGets<Target>(); },
         [](const Engine::SceneObject& o) { return GameplaySugar::ChildrenGets<Target>(o); },
         [](const Engine::Component& c) { return GameplaySugar::ChildrenGets<Target>(c); }, {&m1, &m2, &l1}, {}},
        {"ParentGet", [](const Holder& h) { return AsList(h.ParentGet<Target>()); },
         [](const Engine::SceneObject& o) { return AsList(GameplaySugar::ParentGet<Target>(o)); },
         [](const Engine::Component& c) { return AsList(GameplaySugar::ParentGet<Target>(c)); }, {&m1}, {&m1}},
        {"ParentGets", [](const Holder& h) { return h.ParentGets<Target>(); },
         [](const Engine::SceneObject& o) { return GameplaySugar::ParentGets<Target>(o); },
         [](const Engine::Component& c) { return GameplaySugar::ParentGets<Target>(c); }, {&m1, &m2, &r1},
         {&m1, &m2, &r1}},
        {"Find", [](const Holder& h) { return AsList(h.Find<Target>()); },
         [](const Engine::SceneObject& o) { return AsList(GameplaySugar::Find<Target>(o)); },
         [](const Engine::Component& c) { return AsList(GameplaySugar::Find<Target>(c)); }, {&r1}, {&r1}},
        {"Finds", [](const Holder& h) { return h.Finds<Target>(); },
         [](const Engine::SceneObject& o) { return GameplaySugar::Finds<Target>(o); },
         [](const Engine::Component& c) { return GameplaySugar::Finds<Target>(c); }, {&r1, &m1, &m2, &l1, &e1},
         {&r1, &m1, &m2, &l1, &e1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(row.smart(holder), row.fromMid);
        EXPECT_EQ(row.sugar(mid), row.fromMid);
        EXPECT_EQ(row.sugarOnComponent(holder), row.fromMid);
        // Adds to the trace above instead of replacing it, so a failure below reports both the
        // lookup kind and the starting object.
        SCOPED_TRACE("from the inactive object");
        EXPECT_EQ(row.smart(offHolder), row.fromOff);
        EXPECT_EQ(row.sugar(off), row.fromOff);
    }
    (void)x1;
}

TEST_F(Lookups, RequiredSingularLookupsNameTheClassAndTheObjectPluralOnesNeverFail) {
    // Passing false makes a singular lookup required. The message names Mid because holder is
    // attached there, so a lookup through holder and one through mid must produce the same text.
    const std::string expected = "Single NOT found VelkinTest.Absent for Mid!";
    EXPECT_EQ(holder.Get<Absent>(), nullptr) << "absence is tolerated by default";
    EXPECT_EQ(ErrorOf([&] { holder.Get<Absent>(false); }), expected);
    EXPECT_EQ(ErrorOf([&] { holder.ChildrenGet<Absent>(false); }), expected);
    EXPECT_EQ(ErrorOf([&] { holder.ParentGet<Absent>(false); }), expected);
    EXPECT_EQ(ErrorOf([&] { holder.Find<Absent>(false); }), expected);
    EXPECT_EQ(ErrorOf([&] { GameplaySugar::Get<Absent>(mid, false); }), expected);
    EXPECT_EQ(ErrorOf([&] { GameplaySugar::ChildrenGet<Absent>(holder, false); }), expected);
    EXPECT_EQ(ErrorOf([&] { GameplaySugar::ParentGet<Absent>(mid, false); }), expected);
    EXPECT_EQ(ErrorOf([&] { GameplaySugar::Find<Absent>(leaf, false); }), "Single NOT found VelkinTest.Absent for Leaf!")
        << "for Find the other object only names the owner";

    // The same false argument has no such effect on plural lookups: they answer with an empty
    // list, which a caller can loop over without a check.
    EXPECT_THAT(holder.Gets<Absent>(false), IsEmpty());
    EXPECT_THAT(holder.ChildrenGets<Absent>(false), IsEmpty());
    EXPECT_THAT(holder.ParentGets<Absent>(false), IsEmpty());
    EXPECT_THAT(holder.Finds<Absent>(false), IsEmpty());
    EXPECT_THAT(GameplaySugar::Gets<Absent>(mid, false), IsEmpty());
    EXPECT_THAT(GameplaySugar::Finds<Absent>(mid, false), IsEmpty());

    // A class from a nested namespace shows that each level is kept and joined by dots, and a
    // fresh object shows that the name is taken from the owner of the script.
    Holder& x = scene->CreateObject("X").AddComponent<Holder>();
    EXPECT_EQ(ErrorOf([&] { x.Find<Velkin::Core::GameStateMachine>(false); }),
              "Single NOT found Velkin.Core.GameStateMachine for X!");
}

TEST_F(Lookups, TypeTestsAndConditionalCalls) {
    EXPECT_TRUE(GameplaySugar::Is<Target>(mid));
    EXPECT_TRUE(GameplaySugar::Is<Target>(holder));
    EXPECT_FALSE(GameplaySugar::Is<Absent>(holder));

    std::vector<Target*> got;
    // Collects the components handed to the callbacks in call order, so the final check covers
    // both which ones arrived and that each came once.
    GameplaySugar::IfCanGet<Target>(holder, [&](Target& t) { got.push_back(&t); });
    GameplaySugar::IfCanGet<Absent>(holder, [&](Absent&) { ADD_FAILURE() << "nothing to get"; });
    // A component does exist here, so this reaches the point where the callback would run; an
    // empty callback has to be accepted.
    GameplaySugar::IfCanGet<Target>(holder, nullptr);
    GameplaySugar::IfCanFind<Target>(e1, [&](Target& t) { got.push_back(&t); });  // `other` not consulted
    GameplaySugar::IfCanFind<Absent>(holder, [&](Absent&) { ADD_FAILURE() << "nothing to find"; });
    // The second entry is r1 and not e1, although e1 is itself a Target: the scene search returns
    // its first match whatever object is passed in.
    EXPECT_THAT(got, ElementsAre(&m1, &r1));
}

TEST(Layers, ToLayerIsTheHighestSetBit) {
    // With bits 3 and 5 set the answer is 5, the higher one. A mask of 0 has no layer and gives
    // -1. So does a mask with the sign bit set: -1 has all bits set and INT32_MIN just the top
    // one, yet neither gives 31.
    const std::vector<std::pair<int, int>> cases = {
        {1 << 8, 8}, {(1 << 3) | (1 << 5), 5}, {0, -1}, {1, 0}, {1 << 30, 30}, {-1, -1}, {INT32_MIN, -1}};
    for (const auto& [mask, layer] : cases) EXPECT_EQ(GameplaySugar::ToLayer(mask), layer) << "mask " << mask;
}

TEST_F(Lookups, SetLayerRecursivelyReachesTheWholeSubtreeInactiveObjectsIncluded) {
    // Starts in the middle of the tree, so the unchanged root proves that the call goes down and
    // never up. A null object is accepted and does nothing.
    GameplaySugar::SetLayerRecursively(&mid, 7);
    EXPECT_EQ(root.Layer(), 0);
    EXPECT_EQ(mid.Layer(), 7);
    EXPECT_EQ(leaf.Layer(), 7);
    EXPECT_EQ(off.Layer(), 7);
    EXPECT_EQ(elsewhere.Layer(), 0);
    EXPECT_NO_THROW(GameplaySugar::SetLayerRecursively(nullptr, 3));
}

// ------------------------------------------------------------ the caching base

class Alloc : public Fixture {
protected:
    // Starts without a Target, so a test can provoke an empty answer first and add the component
    // afterwards.
    Engine::SceneObject& object = scene->CreateObject("Holder");
    AllocHolder& holder = object.AddComponent<AllocHolder>();
};

TEST_F(Alloc, RequiredByDefault) {
    // The default is the reverse of SmartScript's: here absence is an error unless the call or a
    // modifier tolerates it. The message names neither class nor object, hence the kind streamed
    // into the expectation.
    const std::vector<std::pair<const char*, std::function<void()>>> lookups = {
        {"Get", [&] { holder.Get<Absent>(); }},
        {"ChildrenGet", [&] { holder.ChildrenGet<Absent>(); }},
        {"ParentGet", [&] { holder.ParentGet<Absent>(); }},
        {"Find", [&] { holder.Find<Absent>(); }},
    };
    for (const auto& [kind, lookup] : lookups) EXPECT_EQ(ErrorOf(lookup), "Component was not found!") << kind;
    EXPECT_THAT(holder.Gets<Absent>(), IsEmpty());
    EXPECT_THAT(holder.Finds<Absent>(), IsEmpty());
    // The argument tolerates absence for this one call, without the CanBeNull modifier.
    EXPECT_EQ(holder.Get<Absent>(true), nullptr);
}

TEST_F(Alloc, AToleratedEmptyAnswerIsRememberedAndOnlyNoAllocSeesPast) {
    // CanBeNull applies to the lookup chained to it. The null it lets through is stored like a
    // found component, so the later plain Get returns null where a fresh failing search would
    // throw.
    EXPECT_EQ(holder.CanBeNull().Get<Target>(), nullptr);
    Target& added = object.AddComponent<Target>();
    EXPECT_EQ(holder.Get<Target>(), nullptr) << "the remembered empty answer, without an error";
    EXPECT_EQ(holder.NoAlloc().Get<Target>(), &added);
    EXPECT_EQ(holder.Get<Target>(), nullptr) << "NoAlloc leaves the cache alone";
    // Nothing has called Find before, so this is a real search and it sees the new component.
    EXPECT_EQ(holder.Find<Target>(), &added) << "each kind has its own cache";
}

TEST_F(Alloc, ModifiersApplyToOneLookupOnly) {
    // Uses up the CanBeNull modifier. The next line asks for another class, which cannot be
    // answered from the cache, so it has to search and throws again.
    EXPECT_EQ(holder.CanBeNull().Get<Target>(), nullptr);
    EXPECT_EQ(ErrorOf([&] { holder.Get<Absent>(); }), "Component was not found!");

    Target& target = object.AddComponent<Target>();
    // ParentGet is used because Get already remembers an empty answer for Target from the start of
    // this test. Had this lookup been cached, the one after the replacement would read null from
    // the dead component.
    EXPECT_EQ(holder.NoAlloc().ParentGet<Target>(), &target);
    Engine::DestroyImmediate(target);
    Target& replacement = object.AddComponent<Target>();
    EXPECT_EQ(holder.ParentGet<Target>(), &replacement) << "the NoAlloc lookup cached nothing";
}

TEST_F(Alloc, AFailedLookupKeepsItsModifiers) {
    // Modifiers are cleared when a lookup finishes, and a throw comes before that. NoAlloc
    // therefore stays pending and is spent by the next Get, which returns target without storing
    // it; only the Get after that fills the cache, with replacement.
    EXPECT_EQ(ErrorOf([&] { holder.NoAlloc().Get<Absent>(); }), "Component was not found!");
    Target& target = object.AddComponent<Target>();
    EXPECT_EQ(holder.Get<Target>(), &target);  // still NoAlloc: not remembered
    Engine::DestroyImmediate(target);
    Target& replacement = object.AddComponent<Target>();
    EXPECT_EQ(holder.Get<Target>(), &replacement);
}

TEST_F(Alloc, ARememberedComponentThatDiedReadsEmpty) {
    Target& target = object.AddComponent<Target>();
    EXPECT_EQ(holder.Get<Target>(), &target);
    EXPECT_THAT(holder.Gets<Target>(), ElementsAre(&target));
    Engine::DestroyImmediate(target);
    // A live Target is present again, yet neither lookup below finds it. A dead entry does not
    // trigger a new search: the singular answer reads null and the plural one drops the dead
    // element. Code that swaps components needs NoAlloc to see the new one.
    object.AddComponent<Target>();
    EXPECT_EQ(holder.Get<Target>(), nullptr);
    EXPECT_THAT(holder.Gets<Target>(), IsEmpty());
}

TEST_F(Alloc, PluralAnswersAreRememberedToo) {
    Target& first = object.AddComponent<Target>();
    EXPECT_THAT(holder.ChildrenGets<Target>(), ElementsAre(&first));
    Target& second = object.AddComponent<Target>();
    // The list is remembered as it was first found, so second is missing although both components
    // are alive.
    EXPECT_THAT(holder.ChildrenGets<Target>(), ElementsAre(&first));
    EXPECT_THAT(holder.NoAlloc().ChildrenGets<Target>(), ElementsAre(&first, &second));
}

TEST_F(Alloc, WithAllocationSwitchedOffEveryLookupSearches) {
    // Set before the first lookup, so nothing is cached yet. Without remembering, the empty answer
    // does not hide added, and Finds grows from one element to two.
    UseCoreSettings("\"allocationEnabled\": false");
    EXPECT_EQ(holder.CanBeNull().Get<Target>(), nullptr);
    Target& added = object.AddComponent<Target>();
    EXPECT_EQ(holder.Get<Target>(), &added);
    EXPECT_THAT(holder.Finds<Target>(), ElementsAre(&added));
    Target& second = object.AddComponent<Target>();
    EXPECT_THAT(holder.Finds<Target>(), ElementsAre(&added, &second));
}

// ------------------------------------------------------------ the process-wide cache

TEST_F(Alloc, TheCachedComponentAnswersForItsObjectEvenAfterItDied) {
    Target* found = nullptr;
    // The class to look for is deduced from the type of found. Unlike the caching script base,
    // this cache does not keep empty answers, so asking again after the component is added
    // succeeds.
    EXPECT_FALSE(ComponentExtensions::TryGetComponentCached(object, found)) << "no Target yet";
    EXPECT_EQ(found, nullptr);

    Target& first = object.AddComponent<Target>();
    EXPECT_TRUE(ComponentExtensions::TryGetComponentCached(object, found)) << "an empty answer was not remembered";
    EXPECT_EQ(found, &first);
    // Passing a component reaches the entry of the object it sits on, so holder and object share
    // one answer.
    EXPECT_EQ(ComponentExtensions::GetComponentCached<Target>(holder), &first);

    Engine::DestroyImmediate(first);
    object.AddComponent<Target>();
    // The entry still belongs to first, so its replacement is not found. The pointer left over
    // from the earlier success is reset to null, so a caller never keeps a dangling one.
    EXPECT_FALSE(ComponentExtensions::TryGetComponentCached(holder, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(ComponentExtensions::GetComponentCached<Target>(object), nullptr);

    // Another object has its own entry.
    Engine::SceneObject& other = scene->CreateObject("Other");
    Target& otherTarget = other.AddComponent<Target>();
    EXPECT_EQ(ComponentExtensions::GetComponentCached<Target>(other), &otherTarget);
}

// Level after level caches the components of new objects: the ones of destroyed objects go.
TEST_F(Alloc, TheCacheKeepsTheSizeOfTheLiveObjectsOverManyScenes) {
    // Twenty rounds of 100 objects make 2000 entries if none are dropped, while the final limit is
    // 2 * 100 + 64 = 264. That leaves room for entries to outlive their objects for a while, but
    // not for growth with each round.
    for (int round = 0; round < 20; ++round) {
        std::vector<Engine::SceneObject*> made;
        for (int i = 0; i < 100; ++i) {
            Engine::SceneObject& street = scene->CreateObject("Street");
            street.AddComponent<Target>();
            // Fills the cache for this object; without this call there would be no entry to clean
            // up and the final count would prove nothing.
            ASSERT_NE(ComponentExtensions::GetComponentCached<Target>(street), nullptr);
            made.push_back(&street);
        }
        for (Engine::SceneObject* street : made) Engine::DestroyImmediate(*street);
    }
    EXPECT_LE(ComponentExtensions::CachedCount<Target>(), 2u * 100 + 64);
}

}  // namespace
}  // namespace VelkinTest
