/*
 * Finds a scene object by name and returns its transform, creating an object in the active scene
 * on a miss, so callers get a reference and need no null check.
 */
#include "velkin/Utilities/TransformFolders.h"

#include "engine/core/Runtime.h"
#include "velkin/Utilities/LazySugar.h"

namespace Velkin::Utilities {

Engine::Transform& TransformFolders::Get(const std::string& name) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    if (Engine::SceneObject* found = runtime.Scenes().FindObject(name)) return found->GetTransform();
    return runtime.Scenes().Active().CreateObject(name + LazySugar::kCreatedSuffix).GetTransform();
}

}  // namespace Velkin::Utilities
