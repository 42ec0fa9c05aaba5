#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Serialization.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class ContentLibrary;

// Reads one content file into objects. References by id are collected while reading
// and settled at the end, when every object of the file exists; any problem throws
// ContentError with the file, the JSON path and what was expected.
class FileReader final : public LoadContext {
public:
    FileReader(std::string file, const TypeRegistry& types, ContentLibrary& library);

    void ReadScene(const Json& json, Scene& scene);
    [[nodiscard]] SceneObject& ReadTemplate(const Json& json, Scene& store);
    [[nodiscard]] std::unique_ptr<Object> ReadAsset(const Json& json, const TypeInfo& type);

    void DeferReference(std::string id, std::function<bool(Object&)> assign, std::string expected) override;
    [[nodiscard]] Object* FindAsset(const std::type_info& type, std::string_view name) override;

private:
    struct PendingReference {
        std::string id;
        std::function<bool(Object&)> assign;
        std::string expected;
        std::string path;
    };

    // The keys an object may have, each with how its value is applied, in the order error
    // lines list them and (after "template") the order they are applied in.
    struct ObjectKey {
        std::string_view name;
        // Null for "template": it makes the object the others apply to, so it is read first.
        void (*apply)(FileReader& reader, const Json& value, SceneObject& object, Scene& scene);
    };
    static const std::array<ObjectKey, 10> kObjectKeys;

    SceneObject& ReadObject(const Json& json, Scene& scene, Transform* parent);
    void ReadComponent(const Json& json, SceneObject& object);
    void RegisterId(const Json& value, Object& object);
    void ResolveReferences();

    const TypeRegistry& types_;
    ContentLibrary& library_;
    std::unordered_map<std::string, Object*> ids_;
    std::vector<PendingReference> pending_;
};

}  // namespace Engine
