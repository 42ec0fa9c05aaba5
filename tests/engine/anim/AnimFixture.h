/*
 * Sets up a running scene with a three-level character for the animation tests, plus a component
 * that records the clip events sent to it. Fixtures derive from AnimFixture, build clips with
 * MoveX, attach an animating component to the body, advance time with Run, and read the outcome
 * through HandX or the Receiver's counters. Time advances by explicit steps, so the expected
 * values follow from the step sizes.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/anim/Anim.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

namespace AnimTest {

// Counts the clip events it receives, by member.
class Receiver : public Engine::Component {
public:
    int papers = 0;
    int hits = 0;
    std::vector<float> paperTimes;  // game time of each TakeNewPaper

    // Clip events name their target by these strings, so they must match the event names the tests
    // put in their clips.
    static void Describe(Engine::TypeBuilder& type) {
        type.Method("TakeNewPaper", &Receiver::TakeNewPaper).Method("HitPlayer", &Receiver::HitPlayer);
    }
    void TakeNewPaper() {
        ++papers;
        paperTimes.push_back(Engine::Runtime::Current().GetTime().GameTime());
    }
    void HitPlayer() { ++hits; }
};

// A character to animate: Body with a child Arm holding a Hand.
class AnimFixture : public ::testing::Test {
protected:
    // Registration happens in the base constructor, before a derived fixture's member initialisers
    // add components to the body.
    AnimFixture() {
        Engine::RegisterAnimTypes(runtime.Types());
        runtime.Types().Register<Receiver>();
        arm.GetTransform().SetParent(&body.GetTransform(), false);
        hand.GetTransform().SetParent(&arm.GetTransform(), false);
    }

    // A clip moving `path` along position keys {time, x}.
    static std::unique_ptr<Engine::AnimationClip> MoveX(std::string name, std::string path,
                                                        std::vector<std::pair<float, float>> keys, bool loop = false) {
        auto clip = std::make_unique<Engine::AnimationClip>();
        clip->SetName(std::move(name));
        clip->loop = loop;
        Engine::ClipTrack track;
        track.path = std::move(path);
        for (auto [t, x] : keys) track.keys.push_back({t, glm::vec4(x, 0, 0, 0)});
        clip->tracks.push_back(std::move(track));
        return clip;
    }

    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) runtime.Step(dt);
    }

    float HandX() const { return hand.GetTransform().LocalPosition().x; }

    // Must stay the first member: the references below are initialised from it, in declaration
    // order.
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.Scenes().ReplaceWithEmpty("Test");
    Engine::SceneObject& body = scene.CreateObject("Body");
    Engine::SceneObject& arm = scene.CreateObject("Arm");
    Engine::SceneObject& hand = scene.CreateObject("Hand");
};

}  // namespace AnimTest
