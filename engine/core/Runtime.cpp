#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/ComponentHooks.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
namespace {
Runtime* gCurrent = nullptr;
}

// ---------------------------------------------------------------- scenes

SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime), active_(std::make_unique<Scene>("Untitled")), persistent_(std::make_unique<Scene>("KeptAcrossLoads")) {
    active_->GoLive();
    persistent_->GoLive();
}

const std::vector<std::string>& SceneManager::BuildList() const {
    // Static because a reference is returned. With no content source the list is empty, so each
    // load is refused.
    static const std::vector<std::string> none;
    ContentSource* content = runtime_.Content();
    return content ? content->SceneNames() : none;
}

bool SceneManager::InBuildList(std::string_view name) const {
    const auto& list = BuildList();
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Only records the request; ApplyPendingLoad carries it out at the end of Step. True means
// accepted, not loaded, and a later request in the same frame replaces an earlier one.
bool SceneManager::Load(std::string_view name) {
    if (!InBuildList(name)) {
        lastLoadError_ = "Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list.";
        ++failedLoads_;
        Log::Error(lastLoadError_);
        return false;
    }
    pending_ = std::string(name);
    return true;
}

bool SceneManager::LoadNow(std::string_view name) {
    if (!InBuildList(name)) {
        lastLoadError_ = "Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list.";
        ++failedLoads_;
        Log::Error(lastLoadError_);
        return false;
    }
    std::unique_ptr<Scene> next;
    try {
        next = runtime_.Content()->LoadScene(name);
    } catch (const std::exception& error) {
        lastLoadError_ = error.what();
        ++failedLoads_;
        Log::Error(lastLoadError_);
        return false;
    }
    ++scenesLoaded_;
    Replace(std::move(next));
    return true;
}

Scene& SceneManager::ReplaceWithEmpty(std::string name) {
    Replace(std::make_unique<Scene>(std::move(name)));
    return *active_;
}

void SceneManager::Replace(std::unique_ptr<Scene> next) {
    // The old scene stays the active one while its destroy hooks run.
    runtime_.ForEachService([&](Service& s) { s.OnSceneUnloading(*active_); });
    active_->Unload();
    // Destroys the old scene object, which is why Unload and the unloading notice come first.
    active_ = std::move(next);
    active_->GoLive();
    runtime_.ForEachService([&](Service& s) { s.OnSceneLoaded(*active_); });
}

void SceneManager::ApplyPendingLoad() {
    if (pending_.empty()) return;
    // Emptied before the load runs, so a Load called from a hook during the switch is kept for the
    // end of the next frame.
    std::string name = std::move(pending_);
    pending_.clear();
    LoadNow(name);
}

void SceneManager::KeepAcrossLoads(SceneObject& object) {
    // Works on the root, so asking for a child keeps its whole hierarchy.
    SceneObject& root = object.GetTransform().Root().GetSceneObject();
    persistent_->Adopt(root.GetScene(), root);
}

SceneObject* SceneManager::FindObject(std::string_view name) {
    for (Scene* scene : Loaded())
        if (SceneObject* found = scene->FindObject(name)) return found;
    return nullptr;
}

// ---------------------------------------------------------------- scheduled work

struct Runtime::RoutineEntry {
    RoutineHandle handle;
    Ref<Component> owner;
    Routine::Handle coroutine;
    // Measured in game time or unscaled time, depending on the kind of wait.
    float wakeTime = 0;
    // The frame of the last suspension; a routine is not resumed again by a pass of that same
    // frame.
    long suspendFrame = 0;
    // Set while the body executes, so that pruning cannot destroy a coroutine from inside itself.
    bool running = false;
    bool finished = false;

    ~RoutineEntry() {
        if (coroutine) coroutine.destroy();
    }
};

struct Runtime::InvokeEntry {
    Ref<Component> owner;
    std::string method;
    float time;
    float repeatRate;
    bool cancelled = false;
};

// Runtimes can nest: the previous one is remembered and becomes current again on destruction, so
// they must be destroyed in reverse order of creation. A seed of 0 asks for a random one.
Runtime::Runtime(RuntimeSettings settings)
    : previous_(gCurrent),
      random_(settings.seed ? settings.seed : std::random_device{}()),
      types_(std::make_unique<TypeRegistry>()),
      scenes_(*this),
      screenSize_(settings.screenSize) {
    gCurrent = this;
}

Runtime::~Runtime() {
    if (!quitting_) {
        quitting_ = true;
        scenes_.active_->Unload();
        scenes_.persistent_->Unload();
    }
    // Done while this runtime is still current, because destroying a coroutine frame runs the
    // destructors of its locals, which may call Current().
    routines_.clear();
    gCurrent = previous_;
}

Runtime& Runtime::Current() {
    if (!gCurrent) throw Error("No engine runtime is running.");
    return *gCurrent;
}

Runtime* Runtime::TryCurrent() { return gCurrent; }

template <class F>
void Runtime::ForEachScene(F f) {
    for (Scene* scene : scenes_.Loaded()) f(*scene);
}

void Runtime::Step(float realDelta) {
    time_.BeginFrame(realDelta);
    frameEvents_.clear();
    if (inputBackend_) {
        inputBackend_->Poll(time_.FrameCount(), frameEvents_);
        // Only sets a flag; Step goes on and finishes the frame.
        if (inputBackend_->QuitRequested()) quitRequested_ = true;
    }
    input_.BeginFrame(frameEvents_);

    ForEachScene([](Scene& s) { s.RunPendingStarts(); });
    // May run no time at all or several times in one frame, depending on the time that has built
    // up.
    while (time_.NextFixedStep()) {
        ForEachScene([](Scene& s) { s.DispatchFixedUpdate(); });
        ForEachService([](Service& s) { s.OnFixedStep(); });
    }
    time_.EndFixedSteps();

    // Run a second time because the fixed steps may have created components that must start before
    // their first update.
    ForEachScene([](Scene& s) { s.RunPendingStarts(); });
    ForEachScene([](Scene& s) { s.DispatchUpdate(); });
    RunRoutines();
    RunInvokes();
    ForEachService([](Service& s) { s.OnUpdate(); });
    ForEachScene([](Scene& s) { s.DispatchLateUpdate(); });
    ForEachService([](Service& s) { s.OnLateUpdate(); });
    ForEachService([](Service& s) { s.OnRender(); });

    // Comes before the flush, so objects whose delay has run out are requested in time for this
    // frame's flush.
    RunDelayedDestroys();
    ForEachScene([](Scene& s) { s.FlushDestroys(); });
    scenes_.ApplyPendingLoad();
}

void Runtime::Quit() {
    if (quitting_) return;
    // Set before any hook runs, so a nested Quit returns at once and the destructor does not
    // unload the scenes again.
    quitting_ = true;
    ForEachScene([](Scene& s) { s.DispatchApplicationQuit(); });
    ForEachService([&](Service& s) { s.OnSceneUnloading(scenes_.Active()); });
    scenes_.active_->Unload();
    scenes_.persistent_->Unload();
}

// Runs the routine up to its first wait before returning. An invalid routine or an inactive owner
// gives an empty handle, and the unused routine is destroyed with the parameter.
RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.GetSceneObject().ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '" + owner.Name() + "' is inactive!");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->handle = {nextRoutineId_++};
    entry->owner = Ref<Component>(owner);
    entry->coroutine = routine.Release();
    RoutineEntry& ref = *entry;
    // Listed before it first runs, so the body can already be found and stopped through its owner.
    // The entry sits on the heap, so ref stays valid when the body starts more routines and the
    // list grows.
    routines_.push_back(std::move(entry));
    Resume(ref);
    return ref.handle;
}

void Runtime::Resume(RoutineEntry& entry) {
    entry.running = true;
    entry.coroutine.resume();
    entry.running = false;
    auto& promise = entry.coroutine.promise();
    if (promise.exception) {
        GuardCall([&] { std::rethrow_exception(promise.exception); }, [&](const std::exception* error) {
            // Looked up only now because the body may have destroyed its owner; in that case
            // nothing is logged.
            if (Component* owner = entry.owner.Get()) ComponentHooks::Report(*owner, "routine", error);
        });
        entry.finished = true;
    }
    if (entry.coroutine.done()) entry.finished = true;
    // Also covers a routine that was stopped from within its own body.
    if (entry.finished) return;
    entry.suspendFrame = time_.FrameCount();
    const RoutineWait& wait = promise.wait;
    // At game time 10, a wait of 1.5 gives a wake time of 11.5, and the first pass at or after
    // that resumes the routine.
    if (wait.kind == RoutineWait::Kind::ScaledSeconds) entry.wakeTime = time_.GameTime() + wait.seconds;
    if (wait.kind == RoutineWait::Kind::RealSeconds) entry.wakeTime = time_.UnscaledTime() + wait.seconds;
}

void Runtime::PruneRoutines() {
    // While a pass walks the list, entries are only marked; the pass prunes at its end.
    if (routinePass_ == 0) std::erase_if(routines_, [](const auto& e) { return e->finished && !e->running; });
}

void Runtime::RunRoutines() {
    ++routinePass_;
    const long frame = time_.FrameCount();
    // Routines started during the pass are appended past this count. They have already run to
    // their first wait and get their next turn in a later frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *routines_[i];
        if (entry.finished) continue;
        Component* owner = entry.owner.Get();
        // An inactive owner ends the routine for good; activating the object again does not bring
        // it back.
        if (!owner || owner->IsBeingDestroyed() || !owner->GetSceneObject().ActiveInHierarchy()) {
            entry.finished = true;
            continue;
        }
        if (entry.suspendFrame >= frame) continue;
        const RoutineWait& wait = entry.coroutine.promise().wait;
        bool ready = false;
        switch (wait.kind) {
            case RoutineWait::Kind::NextFrame: ready = true; break;
            case RoutineWait::Kind::ScaledSeconds: ready = time_.GameTime() >= entry.wakeTime; break;
            case RoutineWait::Kind::RealSeconds: ready = time_.UnscaledTime() >= entry.wakeTime; break;
            // An empty condition counts as met, for Until and While alike, since calling an empty
            // std::function would throw.
            case RoutineWait::Kind::Until: ready = !wait.condition || wait.condition(); break;
            case RoutineWait::Kind::While: ready = !wait.condition || !wait.condition(); break;
        }
        if (ready) Resume(entry);
    }
    --routinePass_;
    PruneRoutines();
}

// An unknown handle does nothing. The coroutine frame is destroyed by the pruning, which waits
// while a pass or the routine itself is running.
void Runtime::StopRoutine(RoutineHandle handle) {
    for (auto& entry : routines_)
        if (entry->handle == handle) entry->finished = true;
    PruneRoutines();
}

void Runtime::StopRoutines(const Component& owner) {
    bool any = false;
    // Comparing the Ref with a pointer looks the owner up by id, so the entry of a dead component
    // cannot match a new one at the same address.
    for (auto& entry : routines_)
        if (entry->owner == &owner && !entry->finished) entry->finished = any = true;
    if (any) PruneRoutines();
}

// A stopped routine reads as not running even while its entry still awaits pruning.
bool Runtime::IsRoutineRunning(RoutineHandle handle) const {
    for (const auto& entry : routines_)
        if (entry->handle == handle) return !entry->finished;
    return false;
}

// A negative delay counts as 0, and a repeat rate of 0 or less means a single call. With no delay,
// a call scheduled during the update phase runs in the same frame.
void Runtime::Invoke(Component& owner, std::string method, float delay, float repeatRate) {
    invokes_.push_back({Ref<Component>(owner), std::move(method), time_.GameTime() + std::max(delay, 0.0f), repeatRate});
}

// An empty method name matches all calls of the owner. Entries are only marked, so the indexes
// RunInvokes is using stay valid.
void Runtime::CancelInvoke(const Component& owner, std::string_view method) {
    for (auto& entry : invokes_)
        if (entry.owner == &owner && (method.empty() || entry.method == method)) entry.cancelled = true;
}

bool Runtime::IsInvoking(const Component& owner, std::string_view method) const {
    for (const auto& entry : invokes_)
        if (!entry.cancelled && entry.owner == &owner && (method.empty() || entry.method == method)) return true;
    return false;
}

void Runtime::RunInvokes() {
    const float now = time_.GameTime();
    // Calls scheduled by the calls below wait for the next frame, even with no delay; otherwise
    // one that schedules itself again would never let the loop end.
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled || invokes_[i].time > now) continue;
        Component* owner = invokes_[i].owner.Get();
        if (!owner) {
            invokes_[i].cancelled = true;
            continue;
        }
        const TypeInfo* type = types_->FindFor(*owner);
        const MethodInfo* method = type ? type->FindMethod(invokes_[i].method) : nullptr;
        // A name that is not registered is logged once and dropped, even for a repeating call.
        if (!method) {
            Log::Error("Trying to Invoke method: " + std::string(SimpleTypeName(FullTypeName(typeid(*owner)))) + "." +
                       invokes_[i].method + " couldn't be called.");
            invokes_[i].cancelled = true;
            continue;
        }
        // The next time counts from the due time, not from now, so late frames add no drift: due
        // at 1.0 with a rate of 0.5 and run at 1.1, it is next due at 1.5. A call runs at most
        // once per frame.
        if (invokes_[i].repeatRate > 0)
            invokes_[i].time += invokes_[i].repeatRate;
        else
            invokes_[i].cancelled = true;
        // The call may schedule more calls, which can move invokes_: nothing of it is
        // read across the call.
        const std::string name = invokes_[i].method;
        ComponentHooks::Guard(*owner, name, [&] { method->call(*owner); });
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

void Runtime::DestroyAfter(Object& object, float seconds) {
    delayedDestroys_.push_back({Ref<Object>(object), time_.GameTime() + seconds});
}

void Runtime::RunDelayedDestroys() {
    const float now = time_.GameTime();
    // Collected first and requested after the erase, so delayedDestroys_ is not being changed
    // while the requests run. Refs are kept rather than pointers because one request might end
    // another object on the list.
    std::vector<Ref<Object>> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
        if (d.object.IsEmpty()) return true;
        if (d.time > now) return false;
        due.push_back(d.object);
        return true;
    });
    for (const Ref<Object>& ref : due) {
        if (auto* object = dynamic_cast<SceneObject*>(ref.Get())) object->GetScene().RequestDestroy(*object);
        else if (auto* component = dynamic_cast<Component*>(ref.Get())) component->GetSceneObject().GetScene().RequestDestroy(*component);
    }
}

// ---------------------------------------------------------------- destroy functions

void Destroy(SceneObject& object, float seconds) {
    // Without a positive delay the request goes straight to the object's scene and needs no
    // current runtime.
    if (seconds > 0)
        Runtime::Current().DestroyAfter(object, seconds);
    else
        object.GetScene().RequestDestroy(object);
}

void Destroy(Component& component, float seconds) {
    if (seconds > 0)
        Runtime::Current().DestroyAfter(component, seconds);
    else
        component.GetSceneObject().GetScene().RequestDestroy(component);
}

// Both overloads bypass the delayed list and let the scene that holds the object do the work.
void DestroyImmediate(SceneObject& object) { object.GetScene().DestroyNow(object); }
void DestroyImmediate(Component& component) { component.GetSceneObject().GetScene().DestroyNow(component); }

}  // namespace Engine
