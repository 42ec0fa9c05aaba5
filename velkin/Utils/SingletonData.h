#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

namespace Velkin::Utilities {

// Base of every settings asset. Each settings class T has one asset named exactly like
// the class ("CoreSettings"), loaded from the build's named resources on first use.
// A missing asset reads as empty and is looked for again on every access.
template <class T>
class SingletonData : public Engine::Asset {
public:
    static T* Instance() {
        if (_instance.IsEmpty()) HashInstance();
        return _instance.Get();
    }

    // The shipped asset, or a fresh asset's defaults when the build lacks it (the content
    // library has reported the missing file once already).
    static const T& InstanceOrDefaults() {
        static const T defaults;
        const T* shipped = Instance();
        return shipped ? *shipped : defaults;
    }

private:
    static void HashInstance() {
        Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
        Engine::ContentSource* content = runtime ? runtime->Content() : nullptr;
        Engine::Object* asset = content ? content->FindAsset(typeid(T), Engine::SimpleTypeName<T>()) : nullptr;
        _instance = Engine::Ref<T>(dynamic_cast<T*>(asset));
    }

    // Process-wide per settings class; a Ref, so it empties when the content that owns
    // the asset goes away.
    static inline Engine::Ref<T> _instance;
};

}  // namespace Velkin::Utilities
