#pragma once

#include <concepts>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"
#include "velkin/Utilities/ILazy.h"
#include "velkin/Utils/CoreSettings.h"

namespace Velkin::Utilities {

template <class T>
concept LazyService = std::derived_from<T, Engine::Component> && std::derived_from<T, ILazy> && std::default_initializable<T>;

// Finds the scene service of class T, or creates it when the scene lacks one.
class LazySugar {
public:
    static constexpr const char* kCreatedSuffix = " [created at runtime]";

    // Null only when the service is absent and run-time creation is switched off.
    // Nothing is cached: every call searches the loaded scenes again.
    template <LazyService T>
    static T* FindLazy() {
        Engine::Runtime& runtime = Engine::Runtime::Current();
        const auto found = runtime.Scenes().FindAll<T>();
        if (found.size() > 1)
            Engine::Log::Error("There are more than 1 LazyCreating objects! Please, find the duplicates and remove them.");
        if (!found.empty()) return found.front();

        if (!Utils::CoreSettings::InstanceOrDefaults().lazyRuntimeCreationEnabled) return nullptr;

        Engine::SceneObject& object =
            runtime.Scenes().Active().CreateObject(std::string(Engine::SimpleTypeName<T>()) + kCreatedSuffix);
        return &object.AddComponent<T>();
    }

    // Extension form; `target` is not consulted.
    template <LazyService T>
    static T* FindLazy(const Engine::Component& /*target*/) {
        return FindLazy<T>();
    }
};

}  // namespace Velkin::Utilities
