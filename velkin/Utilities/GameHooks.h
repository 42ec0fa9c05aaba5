#pragma once

#include <optional>

#include "engine/core/Service.h"

namespace Engine {
class Runtime;
class SceneObject;
}  // namespace Engine

namespace Velkin::Utilities {

// What the framework asks of the game built on it. The framework's flow pieces need a few
// answers only the game has (is this scene a level and which one, who is the rider, how
// does a thing with hit points die); the game installs one implementation as a runtime
// service at start-up, and without one the framework runs as a game with no levels, no
// rider and no hit points.
class GameHooks : public Engine::Service {
public:
    // The number of the level the active scene is, or none when it is not a level scene.
    virtual std::optional<int> LevelNumber() const = 0;
    // The level to go to after the active one, or none outside a level scene.
    virtual std::optional<int> NextLevelNumber() const = 0;
    // The object the cameras follow, or null.
    virtual Engine::SceneObject* Rider() const = 0;
    // Kills `target` through its hit points after `delay` seconds; false when the game
    // gives it none, and the caller removes it plainly.
    virtual bool KillThroughHealth(Engine::SceneObject& target, Engine::SceneObject* killer, float delay,
                                   bool checkHierarchy) = 0;
    // Whether a reward claim shown on the finish screen has been claimed: the tap that
    // claimed it is then the claim's, not the screen's "continue".
    virtual bool FinishRewardClaimed() const = 0;

    // The current runtime's hooks, or null before the game installed them.
    static GameHooks* Find();
    static GameHooks* Find(const Engine::Runtime& runtime);
};

}  // namespace Velkin::Utilities
