#include "app/LevelStats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/storage/Stores.h"
#include "velkin/Core/GameStateMachine.h"
#include "velkin/Gameplay/AimProgressionTracker.h"
#include "velkin/Gameplay/Distructible.h"
#include "velkin/Gameplay/Enemy.h"
#include "velkin/Gameplay/Finish.h"
#include "velkin/Gameplay/Level.h"
#include "velkin/Gameplay/Paper.h"
#include "velkin/Gameplay/Player.h"

namespace PaperRoute {

std::string LevelRecord::Json() const {
    nlohmann::ordered_json j;
    j["level"] = level;
    j["scene"] = scene;
    j["won"] = won;
    j["seconds"] = seconds;
    j["money"] = money;
    j["attackersMet"] = attackersMet;
    j["knockedOut"] = knockedOut;
    j["papers"] = papers;
    j["hits"] = hits;
    if (progress >= 0) j["progress"] = std::round(progress * 1000) / 1000;
    return j.dump();
}

bool LevelRecord::Parse(const std::string& line, LevelRecord& out) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    try {
        out.level = j.at("level").get<int>();
        out.scene = j.at("scene").get<std::string>();
        out.won = j.at("won").get<bool>();
        out.seconds = j.at("seconds").get<float>();
        out.money = j.at("money").get<int>();
        out.attackersMet = j.at("attackersMet").get<int>();
        out.knockedOut = j.at("knockedOut").get<int>();
        out.papers = j.at("papers").get<int>();
        out.hits = j.at("hits").get<int>();
        out.progress = j.contains("progress") ? std::clamp(j.at("progress").get<float>(), 0.0f, 1.0f) : -1.0f;
        out.ended = true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

LevelStats::LevelStats(Engine::Runtime& runtime, std::filesystem::path file) : runtime_(runtime), file_(std::move(file)) {}

std::uint64_t LevelStats::Key(const Engine::Object& object) {
    const Engine::ObjectId id = object.Id();
    // Index in the high half, generation in the low: index 2, generation 3 gives 0x200000003. Ids
    // sharing an index but not a generation stay distinct.
    return (std::uint64_t{id.index} << 32) | id.generation;
}

void LevelStats::OnSceneLoaded(Engine::Scene& scene) {
    std::vector<Velkin::Gameplay::Level*> levels;
    scene.CollectComponents(levels);
    inLevel_ = !levels.empty();
    if (!inLevel_) return;
    std::vector<Velkin::Core::GameStateMachine*> machines;
    scene.CollectComponents(machines);
    machine_ = machines.empty() ? Engine::Ref<Velkin::Core::GameStateMachine>() : Engine::Ref<Velkin::Core::GameStateMachine>(machines.front());
    auto& stores = runtime_.GetService<Engine::Stores>();
    record_ = {};
    record_.level = stores.Save().LoadInt("PassedLevels", 0) + 1;
    record_.scene = scene.Name();
    moneyAtStart_ = stores.Preferences().LoadInt("Money", 0);
    startedAt_ = runtime_.GetTime().UnscaledTime();
    papers_.clear();
    met_.clear();
    knockedOut_.clear();
    hits_.clear();
    targetsHit_ = 0;
    startSeen_ = false;
}

// The rider's share of the way from where it started to the finish line, 0 to 1.
float LevelStats::Progress(Engine::Scene& scene) const {
    std::vector<Velkin::Player*> players;
    scene.CollectComponents(players);
    std::vector<Velkin::Finish*> finishes;
    scene.CollectComponents(finishes);
    if (players.empty() || finishes.empty()) return -1;
    const float length = finishes.front()->GetTransform().Position().z - startZ_;
    if (length <= 0) return -1;
    return std::clamp((players.front()->GetTransform().Position().z - startZ_) / length, 0.0f, 1.0f);
}

void LevelStats::OnLateUpdate() {
    if (!inLevel_) return;
    Engine::Scene& scene = runtime_.Scenes().Active();
    if (!startSeen_) {
        std::vector<Velkin::Player*> riders;
        scene.CollectComponents(riders);
        if (!riders.empty()) {
            startZ_ = riders.front()->GetTransform().Position().z;
            startSeen_ = true;
        }
    }
    if (!record_.ended) {
        if (const Velkin::Core::GameStateMachine* machine = machine_.Get()) {
            const Velkin::Core::GameState* last = machine->Last();
            if (last && (last->Type() == typeid(Velkin::Core::WinState) || last->Type() == typeid(Velkin::Core::LoseState))) {
                record_.ended = true;
                record_.won = last->Type() == typeid(Velkin::Core::WinState);
                record_.seconds = runtime_.GetTime().UnscaledTime() - startedAt_;
                record_.progress = record_.won ? 1.0f : Progress(scene);
            }
        }
    }
    std::vector<Velkin::Paper*> papers;
    scene.CollectComponents(papers);
    for (const Velkin::Paper* paper : papers) papers_.insert(Key(paper->GetSceneObject()));
    std::vector<Velkin::Player*> players;
    scene.CollectComponents(players);
    std::vector<Velkin::Enemy*> enemies;
    scene.CollectComponents(enemies);
    for (const Velkin::Enemy* enemy : enemies) {
        const std::uint64_t key = Key(enemy->GetSceneObject());
        const bool sees = !players.empty() && glm::distance(enemy->GetTransform().Position(),
                                                            players.front()->GetTransform().Position()) < enemy->viewRange;
        if (enemy->IsAttackBegan() || (sees && !enemy->IsDead())) met_.insert(key);
        if (enemy->IsDead() && knockedOut_.insert(key).second) hits_.insert(key);
    }
    // A target is removed in the frame it is hit; its tracker remembers it.
    std::vector<Velkin::AimProgressionTracker*> trackers;
    scene.CollectComponents(trackers);
    for (const Velkin::AimProgressionTracker* tracker : trackers) targetsHit_ = std::max(targetsHit_, tracker->HitAims());
    std::vector<Velkin::Gameplay::Distructible*> things;
    scene.CollectComponents(things);
    for (const Velkin::Gameplay::Distructible* thing : things)
        if (thing->IsTouched()) hits_.insert(Key(thing->GetSceneObject()));
}

void LevelStats::OnSceneUnloading(Engine::Scene&) {
    if (!inLevel_) return;
    inLevel_ = false;
    if (!record_.ended) return;
    // Read at unload rather than at the win, so money stored in between is included.
    record_.money = runtime_.GetService<Engine::Stores>().Preferences().LoadInt("Money", 0) - moneyAtStart_;
    record_.attackersMet = static_cast<int>(met_.size());
    record_.knockedOut = static_cast<int>(knockedOut_.size());
    record_.papers = static_cast<int>(papers_.size());
    // Targets are counted apart from the keyed objects: 4 keys and 3 targets make 7 hits.
    record_.hits = static_cast<int>(hits_.size()) + targetsHit_;
    // Append mode keeps the lines of earlier levels and runs.
    std::ofstream out(file_, std::ios::app);
    out << record_.Json() << '\n';
}

}  // namespace PaperRoute
