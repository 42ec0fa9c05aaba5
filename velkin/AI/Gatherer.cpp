#include "velkin/AI/Gatherer.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/AI/EnemyDetector.h"
#include "velkin/AI/GathererStates.h"
#include "velkin/AI/WoodDropper.h"

// Both are defined here because the header only forward-declares the state classes, and unique_ptr
// needs the complete types to delete them.
Gatherer::Gatherer() = default;
Gatherer::~Gatherer() = default;

EnemyDetector* Gatherer::Detector() const { return _detector.Get(); }

void Gatherer::OnCreated() {
    Engine::NavMeshAgent* agent = Get<Engine::NavMeshAgent>();
    Engine::Animator* animator = Get<Engine::Animator>();
    // Added in code, so the object needs no detector set up beforehand; Flee and two of the
    // transitions depend on it.
    EnemyDetector& detector = GetSceneObject().AddComponent<EnemyDetector>();
    _detector = Engine::Ref<EnemyDetector>(&detector);
    Engine::ParticleSystem* particles = ChildrenGet<Engine::ParticleSystem>();

    _stateMachine = std::make_unique<StateMachine>(0.0f);
    _search = std::make_unique<SearchForResource>(*this);
    _move = std::make_unique<MoveToSelectedResource>(*this, agent, animator);
    _harvest = std::make_unique<HarvestResource>(*this, animator);
    _return = std::make_unique<ReturnToStockpile>(*this, agent, animator);
    _place = std::make_unique<PlaceResourcesInStockpile>(*this);
    _flee = std::make_unique<Flee>(*this, agent, &detector, animator, particles);

    // A missing object is never near, so the transitions using this don't fire without a target or
    // a stockpile.
    auto near = [this](const Engine::Component* what) {
        return what && glm::distance(GetTransform().Position(), what->GetTransform().Position()) < 1.0f;
    };
    StateMachine& m = *_stateMachine;
    m.AddTransition(*_search, *_move, [this] { return !Target.IsEmpty(); });
    m.AddTransition(*_move, *_search, [this] { return _move->TimeStuck > 1.0f; });
    m.AddTransition(*_move, *_harvest, [this, near] { return near(Target.Get()); });
    // A gatherer that still has room looks for another pile and keeps its load, for example 12 of
    // 20. If the pile's last unit also fills the load, this condition is false and the one below
    // sends it home.
    m.AddTransition(*_harvest, *_search, [this] {
        const GatherableResource* target = Target.Get();
        return (!target || target->IsDepleted()) && !IsFull();
    });
    m.AddTransition(*_harvest, *_return, [this] { return IsFull(); });
    m.AddTransition(*_return, *_place, [this, near] { return near(StockPile.Get()); });
    m.AddTransition(*_place, *_search, [this] { return _gathered == 0; });
    m.AddAnyTransition(*_flee, [this] {
        const EnemyDetector* d = _detector.Get();
        return d && d->EnemyInRange();
    });
    // The exact opposite of the condition for entering Flee, so the two can't both hold at once.
    m.AddTransition(*_flee, *_search, [this] {
        const EnemyDetector* d = _detector.Get();
        return !d || !d->EnemyInRange();
    });
    m.SetState(*_search);
}

void Gatherer::OnUpdate() { _stateMachine->Tick(); }

void Gatherer::TakeFromTarget() {
    GatherableResource* target = Target.Get();
    // Checked before taking, so that the load never grows without a unit leaving the pile.
    if (!target || target->Available() < 1) return;
    target->Take();
    ++_gathered;
    OnGatheredChanged.Invoke(_gathered);
}

bool Gatherer::Take() {
    if (_gathered < 1) return false;
    --_gathered;
    OnGatheredChanged.Invoke(_gathered);
    return true;
}

void Gatherer::DropAllResources() {
    if (_gathered < 1) return;
    WoodDropper* dropper = Find<WoodDropper>();
    // Without a dropper the load stays carried rather than vanishing.
    if (!dropper || dropper->_prefab.IsEmpty()) {
        ReportMissing(Missing::WoodDropper);
        return;
    }
    dropper->Drop(_gathered, GetTransform().Position());
    // Cleared only after Drop has been given the count.
    _gathered = 0;
    OnGatheredChanged.Invoke(0);
}

void Gatherer::ReportMissing(Missing what) {
    // The enum value is the index into _reported, which has one slot for each of the two kinds; a
    // further kind needs a further slot and its own name below.
    bool& reported = _reported[static_cast<int>(what)];
    if (reported) return;
    reported = true;
    const char* name = what == Missing::StockPile ? "StockPile" : "WoodDropper";
    Engine::Log::Error("Gatherer '" + GetSceneObject().Name() + "' finds no " + name + " in the scene; it keeps its load.");
}

void Gatherer::Describe(Engine::TypeBuilder& type) { type.Field("_maxCarried", &Gatherer::_maxCarried); }
