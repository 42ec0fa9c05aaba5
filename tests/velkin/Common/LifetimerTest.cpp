/*
 * Checks how long an object lives once a Lifetimer or FadeoutLifetimer on it is enabled. The tests
 * set the lifetime range while the object is inactive, activate it and let the fixture's clock
 * run, mostly watching a Ref that reads as empty once the object is gone. A range with equal
 * bounds gives a fixed life, so the moment of removal can be bracketed from both sides.
 */
#include <gmock/gmock.h>

#include "engine/ui/CanvasImage.h"
#include "tests/velkin/Common/BehavioursFixture.h"
#include "velkin/Common/FadeoutLifetimer.h"
#include "velkin/Common/Lifetimer.h"
#include "velkin/Gameplay/Health.h"

using Velkin::Common::FadeoutLifetimer;
using Velkin::Common::Lifetimer;

namespace {

class LifetimerTest : public BehavioursTest::Fixture {
protected:
    Engine::SceneObject& Debris(glm::vec2 lifetime) {
        // Added to an inactive object, so the first enabling sees the lifetime set.
        Engine::SceneObject& o = Object("Debris");
        o.SetActive(false);
        o.AddComponent<Lifetimer>().lifetime = lifetime;
        o.SetActive(true);
        return o;
    }
};

TEST_F(LifetimerTest, TheObjectGoesWhenItsLifetimeOfGameTimeEnds) {
    // At half speed 2 seconds of game time take 4 real ones, so the object must survive 3.9 and be
    // gone by 4.1.
    runtime.GetTime().SetTimeScale(0.5f);
    const Engine::Ref<Engine::SceneObject> debris(Debris({2, 2}));
    Seconds(3.9f);
    EXPECT_FALSE(debris.IsEmpty());
    Seconds(0.2f);
    EXPECT_TRUE(debris.IsEmpty());
}

TEST_F(LifetimerTest, ZeroLifetimeLivesOn) {
    const Engine::Ref<Engine::SceneObject> debris(Debris({0, 0}));
    Seconds(10);
    EXPECT_FALSE(debris.IsEmpty());
}

TEST_F(LifetimerTest, EveryEnablingDrawsAgainAndTheEarliestEndWins) {
    Engine::SceneObject& o = Debris({2, 2});
    const Engine::Ref<Engine::SceneObject> ref(o);
    Seconds(1);
    // The first draw ends at 2 s and the one made here at 3 s. Removal by 2.1 s shows that
    // disabling does not cancel the earlier end.
    o.SetActive(false);
    o.SetActive(true);
    Seconds(1.1f);
    EXPECT_TRUE(ref.IsEmpty());

    for (int i = 0; i < 20; ++i) {
        Engine::SceneObject& random = Debris({1, 3});
        const float drawn = random.GetComponent<Lifetimer>()->CalculatedLifetime();
        EXPECT_GE(drawn, 1);
        EXPECT_LE(drawn, 3);
    }
}

TEST_F(LifetimerTest, AnObjectWithHitPointsDiesInRealTime) {
    Engine::SceneObject& o = Object("Popup");
    o.AddComponent<Velkin::Gameplay::Health>().SetMaxPoints(3, true);
    bool died = false;
    o.GetComponent<Velkin::Gameplay::Health>()->Died.Add([&] { died = true; });
    o.SetActive(false);
    o.AddComponent<Lifetimer>().lifetime = {2, 2};
    o.SetActive(true);
    // At this scale 2.1 real seconds are only 0.21 of game time, so a death by then proves the
    // countdown ignores the time scale.
    runtime.GetTime().SetTimeScale(0.1f);
    Seconds(2.1f);
    EXPECT_TRUE(died);
}

TEST_F(LifetimerTest, FadeoutReachesTransparencyAsTheLifeEnds) {
    Engine::SceneObject& o = Object("Toast");
    Engine::CanvasImage& image = o.AddComponent<Engine::CanvasImage>();
    o.SetActive(false);
    auto& fader = o.AddComponent<FadeoutLifetimer>();
    fader.lifetime = {1, 3};
    fader.startFadeoutTime = 0.5f;
    o.SetActive(true);
    const float life = fader.CalculatedLifetime();
    const Engine::Ref<Engine::SceneObject> ref(o);

    // The two waits add up to 0.6 s, just past the start of the fade at 0.5 but short of the
    // shortest life of 1 s, so the image still exists when read.
    Seconds(0.45f);
    EXPECT_EQ(image.Alpha(), 1) << "not fading yet";
    Seconds(0.15f);
    EXPECT_LT(image.Alpha(), 1);
    float last = image.Alpha();
    // The image goes with its object, so the alpha is saved before each frame. The time limit ends
    // the loop if the object is never removed.
    while (!ref.IsEmpty() && GameTime() < life + 0.5f) {
        last = image.Alpha();
        Frames(1);
    }
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_LT(last, 0.03f) << "fully faded as it goes";
}

}  // namespace
