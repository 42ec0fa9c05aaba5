#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/ContentSource.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace Engine {

class Runtime;
class TypeRegistry;

// The loaded scenes: one active scene plus a scene of objects kept across loads.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);

    Scene& Active() { return *active_; }
    Scene& Persistent() { return *persistent_; }
    // Active scene first, then the kept objects.
    std::array<Scene*, 2> Loaded() { return {active_.get(), persistent_.get()}; }

    const std::vector<std::string>& BuildList() const;
    bool InBuildList(std::string_view name) const;

    // Replaces the active scene at the end of the frame. An unknown name writes an
    // error-log line, returns false and changes nothing.
    bool Load(std::string_view name);
    // Replaces the active scene now. False (with the error line) when the name is
    // unknown or the file is bad; the current scene then stays.
    bool LoadNow(std::string_view name);
    // Replaces the active scene with a new empty live one (tests, tools).
    Scene& ReplaceWithEmpty(std::string name);
    bool LoadPending() const { return !pending_.empty(); }
    // Loads that failed (an unknown name or a bad file) since the start, and the error
    // line of the last one: a game loop that cannot go on without the next scene stops.
    int FailedLoads() const { return failedLoads_; }
    // Scenes loaded from content so far, the active one included: 1 in the first scene.
    int ScenesLoaded() const { return scenesLoaded_; }
    const std::string& LastLoadError() const { return lastLoadError_; }

    void KeepAcrossLoads(SceneObject& object);

    template <class T>
    std::vector<T*> FindAll() {
        std::vector<T*> out;
        FindAll(out);
        return out;
    }
    // The same into `out` (emptied first): a search made every frame keeps its vector and
    // allocates nothing once it has grown.
    template <class T>
    void FindAll(std::vector<T*>& out) {
        out.clear();
        for (Scene* scene : Loaded()) scene->CollectComponents(out);
    }
    template <class T>
    T* FindFirst() {
        for (Scene* scene : Loaded()) {
            std::vector<T*>& found = FirstScratch<T>();
            found.clear();
            scene->CollectComponents(found);
            if (!found.empty()) return found.front();
        }
        return nullptr;
    }
    SceneObject* FindObject(std::string_view name);

private:
    friend class Runtime;
    // Kept so that FindFirst, which games call every frame, allocates nothing.
    template <class T>
    static std::vector<T*>& FirstScratch() {
        thread_local std::vector<T*> scratch;
        return scratch;
    }
    void ApplyPendingLoad();
    void Replace(std::unique_ptr<Scene> next);

    Runtime& runtime_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pending_;
    int failedLoads_ = 0;
    int scenesLoaded_ = 0;
    std::string lastLoadError_;
};

// Settings a runtime starts with.
struct RuntimeSettings {
    std::uint32_t seed = 0;  // 0: seeded from the system
    glm::vec2 screenSize{540, 960};
};

// One running game: time, input, random numbers, scenes, scheduled work and the engine
// services. Exactly one runtime is current per process (the one most recently created
// and still alive); static helpers of the framework reach the engine through it.
class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    Time& GetTime() { return time_; }
    Input& GetInput() { return input_; }
    Random& GetRandom() { return random_; }
    SceneManager& Scenes() { return scenes_; }
    TypeRegistry& Types() { return *types_; }

    void SetContent(std::unique_ptr<ContentSource> content) { content_ = std::move(content); }
    ContentSource* Content() { return content_.get(); }
    void SetInputBackend(std::unique_ptr<InputBackend> backend) { inputBackend_ = std::move(backend); }
    InputBackend* GetInputBackend() { return inputBackend_.get(); }

    glm::vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Services: engine modules keyed by their type.
    template <class T, class... Args>
    T& AddService(Args&&... args) {
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *service;
        services_.emplace_back(std::type_index(typeid(T)), std::move(service));
        return ref;
    }
    // The service of type T, or one implementing the interface T (the first added).
    template <class T>
    T* FindService() const {
        for (const auto& [type, service] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
        for (const auto& entry : services_)
            if (auto* found = dynamic_cast<T*>(entry.second.get())) return found;
        return nullptr;
    }
    template <class F>
    void ForEachService(F f) {
        for (std::size_t i = 0; i < services_.size(); ++i) f(*services_[i].second);
    }
    template <class T>
    T& GetService() const {
        if (T* service = FindService<T>()) return *service;
        throw Error("The engine service " + TypeName<T>() + " is not installed.");
    }

    // Advances one frame by `realDelta` seconds of real time. Tests and headless runs
    // call it with exact steps.
    void Step(float realDelta);
    // OnApplicationQuit to every live component, then the scenes are unloaded.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Scheduled work (used through Component and the Destroy functions).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    void Invoke(Component& owner, std::string method, float delay, float repeatRate);
    void CancelInvoke(const Component& owner, std::string_view method);  // empty: all
    bool IsInvoking(const Component& owner, std::string_view method) const;
    void DestroyAfter(Object& object, float seconds);

private:
    struct RoutineEntry;
    struct InvokeEntry;
    struct DelayedDestroy {
        Ref<Object> object;
        float time;
    };

    void Resume(RoutineEntry& entry);
    void RunRoutines();
    void PruneRoutines();
    void RunInvokes();
    void RunDelayedDestroys();
    template <class F>
    void ForEachScene(F f);

    Runtime* previous_;
    Time time_;
    Input input_;
    Random random_;
    // Behind a pointer so that this header, which most of the framework includes, does not
    // carry the field codecs and the JSON library with it.
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<ContentSource> content_;
    std::unique_ptr<InputBackend> inputBackend_;
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<InputEvent> frameEvents_;
    std::uint64_t nextRoutineId_ = 1;
    int routinePass_ = 0;
    glm::vec2 screenSize_;
    int targetFrameRate_ = 60;
    bool quitRequested_ = false;
    bool quitting_ = false;
};

// Destroys at the end of the frame, or after `seconds` of game time.
void Destroy(SceneObject& object, float seconds = 0);
void Destroy(Component& component, float seconds = 0);
// Destroys now. For the few places that cannot wait for the end of the frame.
void DestroyImmediate(SceneObject& object);
void DestroyImmediate(Component& component);

}  // namespace Engine
