// Per-frame cost of the animation layer on a street's worth of characters: each has a
// rig of 15 bones (position and rotation keyed), animated by an Animator that keeps
// cross-fading between two looping states, or by a ClipPlayer doing the same.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

using namespace Engine;

namespace {

// Shared by MakeClip and MakeCharacter, so that every track has a bone of the same name to drive.
constexpr int kBones = 15;

// Builds a one-second looping clip with two tracks per bone and nine keys per track, 1/8 s apart.
// The phase shifts the values so that two clips differ and a fade between them has something to
// blend. With phase 1, bone 2 at t = 0.5 gets position (1.5, 2, 0) and rotation (0, 23.5, 20).
std::unique_ptr<AnimationClip> MakeClip(const std::string& name, float phase) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(name);
    clip->loop = true;
    clip->length = 1;
    for (int b = 0; b < kBones; ++b) {
        const std::string path = "Bone" + std::to_string(b);
        ClipTrack position{path, TrackProperty::Position, TrackInterpolation::Linear, false, {}};
        ClipTrack rotation{path, TrackProperty::Rotation, TrackInterpolation::Linear, false, {}};
        for (int k = 0; k <= 8; ++k) {
            const float t = k / 8.0f;
            position.keys.push_back({t, glm::vec4(phase + t, b, 0, 0)});
            rotation.keys.push_back({t, glm::vec4(0, 45 * t + phase, 10 * b, 0)});
        }
        clip->tracks.push_back(std::move(position));
        clip->tracks.push_back(std::move(rotation));
    }
    return clip;
}

// Bones hang directly under the root, and their names must equal the track paths written by
// MakeClip.
SceneObject& MakeCharacter(Scene& scene) {
    SceneObject& root = scene.CreateObject("Character");
    for (int b = 0; b < kBones; ++b) scene.CreateObject("Bone" + std::to_string(b), &root.GetTransform());
    return root;
}

void BM_AnimatorFrame(benchmark::State& state) {
    Runtime runtime;
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Bench");
    auto walk = MakeClip("Walk", 0), run = MakeClip("Run", 1);
    AnimatorController controller;
    controller.AddParameter({"Run", ParameterType::Bool})
        .AddState({"Walk", walk.get(), 1, StateLoop::Clip})
        .AddState({"Run", run.get(), 1, StateLoop::Clip});
    AnimatorTransition toRun{"Walk", "Run", {{"Run", ConditionMode::Set}}, -1, 0.25f, false};
    // Mirrors toRun by testing the same parameter for false, so each flip of Run leads out of the
    // current state.
    AnimatorTransition toWalk{"Run", "Walk", {{"Run", ConditionMode::Equals, AnimatorCondition::ValueKind::Bool, false, 0}}, -1, 0.25f, false};
    controller.AddTransition(toRun).AddTransition(toWalk);
    const auto count = static_cast<int>(state.range(0));
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        auto& animator = MakeCharacter(scene).AddComponent<Animator>();
        animator.controller = &controller;
        animators.push_back(&animator);
    }
    // One full step before timing starts, so that the components' start work stays out of the
    // measurement.
    runtime.Step(1 / 60.0f);
    // Counts across iterations to drive the flips: frame 20 sets Run to true (20 / 20 is odd),
    // frame 40 sets it back to false.
    long frame = 0;
    for (auto _ : state) {
        // Flip every 20 frames, so a third of the frames are spent in a fade.
        if (++frame % 20 == 0)
            for (auto* a : animators) a->SetBool("Run", (frame / 20) % 2 == 1);
        // Runs only the scene's update pass, leaving the rest of a full Step out of the timing.
        scene.DispatchUpdate();
    }
    // The rate counts characters times iterations per second, and inverting it gives time per
    // character: 50 characters updated in 2 ms come out as 40 microseconds each.
    state.counters["per_character"] = benchmark::Counter(static_cast<double>(count),
                                                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorFrame)->Arg(50)->Arg(200);

// Uses the same clips, rigs and 20-frame rhythm as BM_AnimatorFrame, so the two per_character
// figures can be set side by side. Here the benchmark names the next clip itself through Play,
// with no controller or parameter deciding it.
void BM_ClipPlayerFrame(benchmark::State& state) {
    Runtime runtime;
    Scene& scene = runtime.Scenes().ReplaceWithEmpty("Bench");
    auto walk = MakeClip("Walk", 0), run = MakeClip("Run", 1);
    const auto count = static_cast<int>(state.range(0));
    std::vector<ClipPlayer*> players;
    for (int i = 0; i < count; ++i) {
        auto& player = MakeCharacter(scene).AddComponent<ClipPlayer>();
        player.clips = {walk.get(), run.get()};
        // Starts with a fade time of 0, as there is no earlier clip to blend from.
        player.Play(walk.get(), 0);
        players.push_back(&player);
    }
    runtime.Step(1 / 60.0f);
    long frame = 0;
    for (auto _ : state) {
        // Odd multiples of 20 switch to run and even ones to walk, so every Play call here changes
        // the clip.
        if (++frame % 20 == 0)
            for (auto* p : players) p->Play((frame / 20) % 2 ? run.get() : walk.get(), 0.25f);
        scene.DispatchUpdate();
    }
    state.counters["per_character"] = benchmark::Counter(static_cast<double>(count),
                                                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClipPlayerFrame)->Arg(50)->Arg(200);

}  // namespace
