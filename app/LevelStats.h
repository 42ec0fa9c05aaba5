#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace Engine {
class Runtime;
}
namespace Velkin::Core {
class GameStateMachine;
}

namespace PaperRoute {

// What happened in one level, as the balance report counts it.
struct LevelRecord {
    int level = 0;           // the level's number in the progression (levels won before it + 1)
    std::string scene;
    bool ended = false;      // won or lost (a level left by a reload or at exit is not counted)
    bool won = false;
    float seconds = 0;       // real seconds from the scene's start to the win or the loss
    int money = 0;           // the balance at the scene's end minus at its start (reward included)
    int attackersMet = 0;    // residents and dogs that saw the rider and ran at it
    int knockedOut = 0;      // residents and dogs knocked out
    int papers = 0;          // papers thrown
    int hits = 0;            // targets hit, street furniture broken and attackers knocked out
    // How far along the street the rider got, 0 at the start to 1 at the finish line (1 for
    // a win): where in a level the losses happen. Missing in older files: read as -1.
    float progress = -1;
    int run = -1;  // which run of a report the record came from; not written

    // One line of JSON; Parse reads it back (false on anything else).
    std::string Json() const;
    static bool Parse(const std::string& line, LevelRecord& out);
};

// Watches every level scene of a run and appends one LevelRecord line per level to a file
// when its scene ends. It looks at the scene as the built-in player does, once a frame,
// after the frame has played.
class LevelStats final : public Engine::Service {
public:
    LevelStats(Engine::Runtime& runtime, std::filesystem::path file);

    void OnSceneLoaded(Engine::Scene& scene) override;
    void OnLateUpdate() override;
    void OnSceneUnloading(Engine::Scene& scene) override;

private:
    static std::uint64_t Key(const Engine::Object& object);
    float Progress(Engine::Scene& scene) const;

    Engine::Runtime& runtime_;
    std::filesystem::path file_;
    bool inLevel_ = false;
    LevelRecord record_;
    int moneyAtStart_ = 0;
    float startedAt_ = 0;
    bool startSeen_ = false;
    float startZ_ = 0;  // the rider's, at the level's first frame
    Engine::Ref<Velkin::Core::GameStateMachine> machine_;
    std::set<std::uint64_t> papers_, met_, knockedOut_, hits_;  // hits_: furniture and attackers
    int targetsHit_ = 0;
};

}  // namespace PaperRoute
