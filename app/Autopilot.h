#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace Engine {
class CameraComponent;
class Runtime;
class ScriptedInput;
}  // namespace Engine

namespace Velkin {
class Player;
class PlayerShooting;
namespace Core {
class GameStateMachine;
}
namespace UI {
class GameFinishWindowsSwitcher;
class Tutorial;
}  // namespace UI
}  // namespace Velkin

namespace PaperRoute {

class HumanHand;

enum class AutopilotMode {
    Full,     // throws at what it sees and taps through the screens
    Passive,  // only taps through the screens: the rider is left undefended
};

// A built-in player that plays through the scripted input exactly as a finger would: it
// sees the scene through the main camera and queues taps for the next frame, so the game
// cannot tell it from a person and every rule (the throw interval, the tutorial, the claim
// button, tap-to-continue) is exercised as in play. It needs no renderer: the camera's
// projection alone turns world points into screen pixels.
class Autopilot final : public Engine::Service {
public:
    Autopilot(Engine::Runtime& runtime, Engine::ScriptedInput& input, AutopilotMode mode);
    ~Autopilot() override;

    // Plays with a person's limits (reaction, aim, oversights, tap rate) instead of perfectly.
    void SetHand(std::unique_ptr<HumanHand> hand);
    const HumanHand* Hand() const { return hand_.get(); }

    // What it has done, for tests and balance checks.
    struct Stats {
        long throws = 0;       // taps aimed at something in the street
        long screenTaps = 0;   // taps on the tutorial and the finish screens
    };
    const Stats& GetStats() const { return stats_; }

    // Decides after the frame has played, so it sees where everything ended up.
    void OnLateUpdate() override;
    void OnSceneLoaded(Engine::Scene& scene) override;

private:
    // Something worth a paper. Higher priority wins; among equals the nearest, which is
    // the one about to slip past the rider.
    struct Candidate {
        glm::vec3 world{0};
        int priority = 0;
        Engine::ObjectId key{};  // identity, so a paper in flight is not followed by a second one
        float allowance = 0;     // game seconds before the same thing is thrown at again, at least its paper's flight
        glm::vec3 velocity{0};   // world units per second of game time, for what runs
        // What the game shows about it, each a thing to be seen of its own: the marker over
        // an attacker in mid-leap, and a hand prompt pointing at it.
        Engine::ObjectId marker{};
        Engine::ObjectId prompt{};
    };
    // Whether the hand has seen `c`, itself or through one of the game's cues.
    bool Sees(const Candidate& c, float now) const;
    // Attacking residents and dogs first, then those running at the rider, then targets,
    // then street furniture that pays; another kind of prey is one more loop here.
    void CollectTargets(std::vector<Candidate>& out) const;
    // The scene's fixed pieces, looked up once per scene: searching the whole scene every
    // frame would cost more than the rest of the player.
    void FindSceneParts();
    bool TryScreens(long frame);
    bool TryThrow(long frame);
    void Tap(long frame, glm::vec2 screenPoint);
    bool RecentlyThrownAt(Engine::ObjectId key) const;

    struct SceneParts {
        Engine::Ref<Velkin::Core::GameStateMachine> machine;
        Engine::Ref<Velkin::PlayerShooting> shooting;
        Engine::Ref<Velkin::Player> player;
        Engine::Ref<Velkin::UI::GameFinishWindowsSwitcher> switcher;
        Engine::Ref<Velkin::UI::Tutorial> tutorial;
    };

    Engine::Runtime& runtime_;
    SceneParts parts_;
    Engine::ScriptedInput& input_;
    AutopilotMode mode_;
    std::unique_ptr<HumanHand> hand_;
    Stats stats_;
    long busyUntilFrame_ = 0;  // a queued tap is still being played out
    float nextScreenTap_ = 0;  // unscaled time; screens get a calm tap rhythm
    struct Thrown {
        Engine::ObjectId key;
        float until;  // game time after which a target still standing is fair game again
    };
    std::vector<Thrown> thrown_;
    mutable std::vector<Candidate> candidates_;
};

}  // namespace PaperRoute
