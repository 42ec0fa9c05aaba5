#include "app/Autopilot.h"

#include "app/HumanAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/CanvasService.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/Aim.h"
#include "velkin/Gameplay/ClaimRewardOnClick.h"
#include "velkin/Gameplay/Distructible.h"
#include "velkin/Gameplay/Enemy.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/Gameplay/PlayerShooting.h"
#include "velkin/Gameplay/StickyHand.h"
#include "velkin/UI/GameFinishWindowsSwitcher.h"
#include "velkin/UI/Tutorial.h"
#include "velkin/UI/UiScreenPoint.h"

namespace PaperRoute {
namespace {

// A finger does not throw at what is about to leave the screen or is too far to read.
constexpr float kNearest = 2.0f;    // world units in front of the camera
constexpr float kFarthest = 45.0f;  // beyond this a paper's arc and the fog make it a guess
constexpr float kScreenMargin = 0.04f;  // of the screen size, on every side
// Calm enough that a screen's fade and claim animation can play between taps.
constexpr float kScreenTapInterval = 0.6f;
// Game seconds before the same thing is thrown at again. A paper takes 0.03 s per unit to
// arrive; a target still standing after this was missed. What runs at the rider is given
// only its paper's flight and a moment for the contact: a paper that missed a leaping
// attacker is answered at once, while the slowed leap still leaves time.
constexpr float kFlightAllowance = 1.6f;
constexpr float kThreatAllowance = 0.0f;
constexpr float kContactMargin = 0.05f;
// Candidate priorities.
constexpr int kThreat = 3;
constexpr int kChaser = 2;
constexpr int kTarget = 1;
constexpr int kFurniture = 0;

// Where something running will be when a paper thrown from `from` gets there: the flight
// time grows with the distance, so two rounds of refinement are plenty at these speeds.
glm::vec3 Lead(const glm::vec3& at, const glm::vec3& velocity, const glm::vec3& from) {
    glm::vec3 meet = at;
    for (int round = 0; round < 2; ++round)
        meet = at + velocity * (glm::distance(from, meet) * Velkin::Paper::kSecondsPerUnit);
    return meet;
}

bool OnScreen(const glm::vec3& p, glm::vec2 screen, float margin) {
    return p.x >= screen.x * margin && p.x <= screen.x * (1 - margin) && p.y >= screen.y * margin &&
           p.y <= screen.y * (1 - margin);
}

bool IsEnd(const Velkin::Core::GameState* state) {
    return state && (state->Type() == typeid(Velkin::Core::WinState) || state->Type() == typeid(Velkin::Core::LoseState));
}

bool IsRunning(const Velkin::Core::GameState* state) {
    return state && state->Type() == typeid(Velkin::Core::RunningState);
}

bool WindowOpen(const Engine::Ref<Engine::SceneObject>& window) {
    return !window.IsEmpty() && window->ActiveInHierarchy();
}

// Whether `hit` is the target's object or sits under it (a target may keep its collider
// on a child).
bool BelongsTo(const Engine::SceneObject& target, const Engine::Transform* hit) {
    for (; hit; hit = hit->Parent())
        if (&hit->GetSceneObject() == &target) return true;
    return false;
}

}  // namespace

Autopilot::Autopilot(Engine::Runtime& runtime, Engine::ScriptedInput& input, AutopilotMode mode)
    : runtime_(runtime), input_(input), mode_(mode) {}

Autopilot::~Autopilot() = default;

void Autopilot::SetHand(std::unique_ptr<HumanHand> hand) { hand_ = std::move(hand); }

void Autopilot::OnSceneLoaded(Engine::Scene&) {
    if (hand_) hand_->Reset();
    thrown_.clear();
    nextScreenTap_ = 0;
    parts_ = {};
}

void Autopilot::FindSceneParts() {
    // A scene without a machine (the boot scene) is searched again each frame: it lasts one.
    if (!parts_.machine.IsEmpty()) return;
    Engine::SceneManager& scenes = runtime_.Scenes();
    parts_.machine = scenes.FindFirst<Velkin::Core::GameStateMachine>();
    parts_.shooting = scenes.FindFirst<Velkin::PlayerShooting>();
    parts_.player = scenes.FindFirst<Velkin::Player>();
    parts_.switcher = scenes.FindFirst<Velkin::UI::GameFinishWindowsSwitcher>();
    parts_.tutorial = scenes.FindFirst<Velkin::UI::Tutorial>();
}

void Autopilot::OnLateUpdate() {
    const long frame = runtime_.GetTime().FrameCount();
    if (frame < busyUntilFrame_) return;
    FindSceneParts();
    if (TryScreens(frame)) return;
    if (mode_ == AutopilotMode::Full) TryThrow(frame);
}

void Autopilot::Tap(long frame, glm::vec2 screenPoint) {
    // Down on the next frame, up on the one after; nothing new until the finger is up.
    input_.QueueTap(frame + 1, screenPoint);
    busyUntilFrame_ = frame + 2;
}

bool Autopilot::TryScreens(long frame) {
    Engine::SceneManager& scenes = runtime_.Scenes();
    const glm::vec2 screen = runtime_.ScreenSize();
    const glm::vec2 centre = screen * glm::vec2(0.5f, 0.4f);
    const float now = runtime_.GetTime().UnscaledTime();

    if (Velkin::UI::Tutorial* tutorial = parts_.tutorial.Get(); tutorial && !tutorial->GetSceneObject().IsBeingDestroyed()) {
        Tap(frame, centre);
        ++stats_.screenTaps;
        return true;
    }
    Velkin::Core::GameStateMachine* machine = parts_.machine.Get();
    if (!machine || !IsEnd(machine->Last())) return false;

    // The level is over: wait for its window, as a player would, then tap the claim button
    // if there is one still to press, else anywhere.
    Velkin::UI::GameFinishWindowsSwitcher* switcher = parts_.switcher.Get();
    const bool open = !switcher || WindowOpen(switcher->WinWindow()) || WindowOpen(switcher->LoseWindow());
    if (!open || now < nextScreenTap_) return true;
    glm::vec2 point = centre;
    if (auto* claim = scenes.FindFirst<Velkin::ClaimRewardOnClick>(); claim && !claim->IsClaimed())
        if (std::optional<glm::vec2> at = Velkin::UI::UiScreenPoint::Of(claim->GetTransform())) point = *at;
    Tap(frame, point);
    ++stats_.screenTaps;
    nextScreenTap_ = now + kScreenTapInterval;
    return true;
}

void Autopilot::CollectTargets(std::vector<Candidate>& out) const {
    Engine::SceneManager& scenes = runtime_.Scenes();
    // An attacker in mid-leap loses the level if it lands: nothing else matters then. One
    // that has seen the rider and runs at it comes next: a dog's leap is too short to wait
    // for once the throw interval has been spent on a mailbox. Both are aimed at the middle
    // of the body (a dog is far shorter than a resident) and may need a second paper soon.
    const Velkin::Player* player = parts_.player.Get();
    const auto prompts = scenes.FindAll<Velkin::StickyHand>();
    for (Velkin::Enemy* enemy : scenes.FindAll<Velkin::Enemy>()) {
        if (enemy->IsDead()) continue;
        int priority = -1;
        if (enemy->IsAttacking()) priority = kThreat;
        else if (!enemy->IsAttackBegan() && player &&
                 glm::distance(enemy->GetTransform().Position(), player->GetTransform().Position()) < enemy->viewRange)
            priority = kChaser;
        if (priority < 0) continue;
        const Engine::Collider* body = enemy->MainCollider();
        const glm::vec3 aim = body ? body->Bounds().Center() : enemy->GetTransform().Position() + glm::vec3(0, 0.5f, 0);
        const Engine::CharacterController* legs = enemy->Controller();
        Candidate candidate{aim, priority, enemy->GetSceneObject().Id(), kThreatAllowance,
                            legs ? legs->Velocity() : glm::vec3(0)};
        if (const Engine::SceneObject* marker = enemy->AimIcon(); marker && marker->ActiveInHierarchy())
            candidate.marker = marker->Id();
        for (const Velkin::StickyHand* prompt : prompts)
            if (prompt->IsShown() && BelongsTo(enemy->GetSceneObject(), prompt->target.Get()))
                candidate.prompt = prompt->GetSceneObject().Id();
        out.push_back(candidate);
    }
    for (Velkin::Aim* aim : scenes.FindAll<Velkin::Aim>())
        if (!aim->IsHit() && !aim->GetSceneObject().IsBeingDestroyed())
            out.push_back({aim->GetTransform().Position(), kTarget, aim->GetSceneObject().Id(), kFlightAllowance});
    // Windows, lamps and crates pay too, but only when no target is in reach.
    for (Velkin::Gameplay::Distructible* thing : scenes.FindAll<Velkin::Gameplay::Distructible>())
        if (!thing->IsTouched() && !thing->GetSceneObject().IsBeingDestroyed())
            out.push_back({thing->GetTransform().Position(), kFurniture, thing->GetSceneObject().Id(), kFlightAllowance});
}

bool Autopilot::Sees(const Candidate& c, float now) const {
    const bool threat = c.priority >= kChaser;
    if (hand_->Notices(c.key, threat, now)) return true;
    // A person who missed the runner still meets the game's own cues, each a new sight
    // with its own reaction time: the marker that pins a leaping attacker (which can be
    // overlooked like any threat) and a hand prompt (which is there to be seen).
    if (c.marker != Engine::ObjectId{} && hand_->Notices(c.marker, threat, now)) return true;
    return c.prompt != Engine::ObjectId{} && hand_->Notices(c.prompt, false, now);
}

bool Autopilot::RecentlyThrownAt(Engine::ObjectId key) const {
    const float now = runtime_.GetTime().GameTime();
    return std::any_of(thrown_.begin(), thrown_.end(), [&](const Thrown& t) { return t.key == key && now < t.until; });
}

bool Autopilot::TryThrow(long frame) {
    Velkin::Core::GameStateMachine* machine = parts_.machine.Get();
    if (!machine || !IsRunning(machine->Last())) return false;
    Velkin::PlayerShooting* shooting = parts_.shooting.Get();
    if (!shooting || !shooting->CanShot()) return false;
    // The tap lands on the next frame; the interval is strict and in real time.
    const Engine::Time& time = runtime_.GetTime();
    const float step = time.UnscaledDeltaTime() > 0 ? time.UnscaledDeltaTime() : 1.0f / 60.0f;
    if (time.UnscaledTime() + step <= shooting->TimeOfNextPossibleShot()) return false;
    const Engine::CameraComponent* camera = shooting->Camera() ? shooting->Camera() : Engine::CameraComponent::Main();
    if (!camera) return false;

    const float now = time.UnscaledTime();
    if (hand_ && !hand_->Ready(now)) return false;
    const float gameNow = time.GameTime();
    std::erase_if(thrown_, [&](const Thrown& t) { return gameNow >= t.until; });
    candidates_.clear();
    CollectTargets(candidates_);
    // An attacker in mid-leap with a paper on its way: the throw is kept for it, in case
    // that paper misses, instead of being spent on something that can wait.
    const bool awaitingThreat = std::any_of(candidates_.begin(), candidates_.end(), [&](const Candidate& c) {
        return c.priority == kThreat && RecentlyThrownAt(c.key);
    });

    const glm::vec2 screen = runtime_.ScreenSize();
    const Engine::Transform* shotPoint = shooting->ShotPoint();
    auto* physics = runtime_.FindService<Engine::PhysicsService>();
    auto* canvases = runtime_.FindService<Engine::CanvasService>();
    const auto* settings = Velkin::Gameplay::GameplaySettings::Instance();
    const Candidate* best = nullptr;
    glm::vec2 bestPoint{0};
    float bestDepth = std::numeric_limits<float>::infinity();
    glm::vec3 bestWorld{0};
    for (const Candidate& c : candidates_) {
        if (awaitingThreat && c.priority < kThreat) continue;
        const glm::vec3 p = camera->WorldToScreenPoint(c.world);
        if (p.z < kNearest || p.z > kFarthest) continue;
        // What is about to slip out of view is let go, unless it is coming for the rider.
        if (!OnScreen(p, screen, c.priority >= kChaser ? 0.0f : kScreenMargin)) continue;
        if (RecentlyThrownAt(c.key)) continue;
        // A tap there would land on the HUD, which throws nothing.
        if (canvases && canvases->Raycast(glm::vec2(p))) continue;
        if (hand_ && !Sees(c, now)) continue;
        if (best && (c.priority < best->priority || (c.priority == best->priority && p.z >= bestDepth))) continue;
        // Only what the throw's own ray would reach: a target behind a fence or a house
        // is left until it comes into the open.
        if (physics && settings) {
            const Engine::Ray ray = camera->ScreenPointToRay(glm::vec2(p));
            const auto hit = physics->Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                                              settings->paperLayer);
            auto* target = dynamic_cast<Engine::SceneObject*>(Engine::Object::Find(c.key));
            if (!hit || hit->collider.IsEmpty() || !target ||
                !BelongsTo(*target, &hit->collider->GetTransform()))
                continue;
        }
        // A runner is met where it will be, as a player learns to do after the first miss.
        glm::vec3 aimAt = p;
        glm::vec3 meet = c.world;
        if (c.velocity != glm::vec3(0) && shotPoint) {
            const glm::vec3 ledWorld = Lead(c.world, c.velocity, shotPoint->Position());
            const glm::vec3 led = camera->WorldToScreenPoint(ledWorld);
            if (led.z >= kNearest && OnScreen(led, screen, 0.0f)) {
                aimAt = led;
                meet = ledWorld;
            }
        }
        best = &c;
        bestPoint = glm::vec2(aimAt);
        bestDepth = p.z;
        bestWorld = meet;
    }
    if (!best) return false;
    const float flight =
        shotPoint ? glm::distance(shotPoint->Position(), bestWorld) * Velkin::Paper::kSecondsPerUnit : 0.0f;
    thrown_.push_back({best->key, gameNow + std::max(best->allowance, flight + kContactMargin)});
    if (hand_) {
        bestPoint = hand_->Aim(bestPoint, bestDepth);
        hand_->Thrown(now);
    }
    Tap(frame, bestPoint);
    ++stats_.throws;
    return true;
}

}  // namespace PaperRoute
