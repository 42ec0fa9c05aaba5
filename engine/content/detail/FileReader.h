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
}

namespace Engine::ContentDetail {

// Reads one content file into objects. References by id are collected while reading
// and settled at the end, when every object of the file exists; any problem throws
// ContentError with the file, the JSON path and what was expected.
class FileReader final : public LoadContext {
public:
    FileReader(std::string file, const TypeRegistry& types, ContentLibrary& library);

    void ReadScene(const Json& json, Scene& scene);
    [[nodiscard]] SceneObject& ReadTemplate(const Json& json, Scene& store);
    [[nodiscard]] std::unique_ptr<Object> ReadAsset(const Json& json, const TypeInfo& type);

    // The ids this file gave (a template's include those of its base).
    const std::unordered_map<std::string, Object*>& Ids() const { return ids_; }

    void DeferReference(std::string id, std::function<bool(Object&)> assign, std::string expected) override;
    [[nodiscard]] Object* FindAsset(const std::type_info& type, std::string_view name) override;

private:
    struct PendingReference {
        std::string id;
        std::function<bool(Object&)> assign;
        std::string expected;
        std::string path;
        std::string objectName;
    };
    // Where an id was given first, for the line of a second use.
    struct IdUse {
        std::string path;
        std::string objectName;
    };

    // The keys an object may have, each with how its value is applied, in the order error
    // lines list them and (after "template") the order they are applied in.
    struct ObjectKey {
        std::string_view name;
        // Null for "template" and "base", which make the object the others apply to, and for
        // "remove" and "override", which change what the base gave before the rest apply.
        void (*apply)(FileReader& reader, const Json& value, SceneObject& object, Scene& scene);
    };
    static constexpr std::size_t kObjectKeyCount = 13;
    static const std::array<ObjectKey, kObjectKeyCount> kObjectKeys;
    static std::size_t KeyIndex(std::string_view name);  // kObjectKeys.size() when unknown

    SceneObject& ReadObject(const Json& json, Scene& scene, Transform* parent);
    // A template's root built from its base: a copy of the base with the children that
    // "remove" names taken out and those that "override" names changed.
    SceneObject& ReadFromBase(const Json& json, Scene& scene);
    // The object or component of the copy `root` that the base's `original` was copied to.
    static Object* CopyOf(const Object& original, const SceneObject& baseRoot, SceneObject& root);
    // The descendant of `root` (not `root` itself) that `key` names, by id first, then by
    // name; fails, naming the base, when none or several do.
    SceneObject& ChildOfBase(std::string_view key, SceneObject& root, const std::string& base);
    void OverrideChild(const Json& json, SceneObject& child, Scene& scene, std::string_view key);
    void OverrideComponent(const Json& json, SceneObject& child, std::string_view key);
    void ForgetIdsUnder(const SceneObject& removed);
    void ReadComponent(const Json& json, SceneObject& object);
    void RegisterId(const Json& value, Object& object);
    void ResolveReferences();
    void Resolve(PendingReference& ref);

    const TypeRegistry& types_;
    ContentLibrary& library_;
    std::unordered_map<std::string, Object*> ids_;
    std::unordered_map<std::string, IdUse> idUses_;
    std::vector<PendingReference> pending_;
    bool templateRoot_ = false;  // the next object read is a template file's root
};

}  // namespace Engine::ContentDetail
