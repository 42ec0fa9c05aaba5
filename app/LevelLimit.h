#pragma once

#include "engine/core/Service.h"

namespace Engine {
class Runtime;
}

namespace PaperRoute {

// Ends the run once a number of level scenes have ended: a level counts when the scene
// that was won or lost is replaced, so the last one's win screen, reward and record are
// all done before the game stops. A level left unfinished (a reload) does not count.
class LevelLimit final : public Engine::Service {
public:
    LevelLimit(Engine::Runtime& runtime, long levels) : runtime_(runtime), levels_(levels) {}

    long Ended() const { return ended_; }

    void OnSceneUnloading(Engine::Scene& scene) override;

private:
    Engine::Runtime& runtime_;
    long levels_;
    long ended_ = 0;
};

}  // namespace PaperRoute
