#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "velkin/AI/GatherableResource.h"
#include "velkin/AI/StateMachine.h"
#include "velkin/AI/StockPile.h"
#include "velkin/Common/Event.h"
#include "velkin/Utilities/SmartScript.h"

class EnemyDetector;
class SearchForResource;
class MoveToSelectedResource;
class HarvestResource;
class ReturnToStockpile;
class PlaceResourcesInStockpile;
class Flee;

// A worker: walks to one of the nearest piles, harvests it until its load is full or the
// pile is gone, carries the load to the stockpile and unloads it, and searches again. A
// beast in range makes it drop its load as a new pile and flee.
class Gatherer : public Velkin::Utilities::SmartScript {
public:
    Gatherer();
    ~Gatherer() override;

    Velkin::Common::Event<int> OnGatheredChanged;
    int _maxCarried = 20;

    Engine::Ref<GatherableResource> Target;
    Engine::Ref<::StockPile> StockPile;

    int Gathered() const { return _gathered; }
    bool IsFull() const { return _gathered >= _maxCarried; }
    void TakeFromTarget();
    bool Take();
    void DropAllResources();

    StateMachine& Machine() const { return *_stateMachine; }
    SearchForResource& SearchState() const { return *_search; }
    MoveToSelectedResource& MoveState() const { return *_move; }
    EnemyDetector* Detector() const;

    // What a scene may lack; each is reported once per gatherer.
    enum class Missing { WoodDropper, StockPile };
    void ReportMissing(Missing what);

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    std::unique_ptr<StateMachine> _stateMachine;
    int _gathered = 0;
    Engine::Ref<EnemyDetector> _detector;
    std::unique_ptr<SearchForResource> _search;
    std::unique_ptr<MoveToSelectedResource> _move;
    std::unique_ptr<HarvestResource> _harvest;
    std::unique_ptr<ReturnToStockpile> _return;
    std::unique_ptr<PlaceResourcesInStockpile> _place;
    std::unique_ptr<Flee> _flee;
    bool _reported[2] = {false, false};
};
