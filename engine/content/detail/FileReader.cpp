/*
 * Turns parsed JSON into scene objects, templates or single assets. The three entry points share
 * one state: the current path, the ids registered so far and the references still waiting.
 * ReadObject checks the keys, makes the object, fresh or from a template, and walks kObjectKeys,
 * whose entries lead on to ReadComponent and, for children, back to ReadObject. ResolveReferences
 * runs last, so a reference may name an object that comes later in the file.
 */
#include "engine/content/detail/FileReader.h"

#include <algorithm>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"

namespace Engine {
namespace {

constexpr std::string_view kTemplateKey = "template";
// ReadComponent handles these keys itself and passes on the rest, so a component field with one of
// these names would not be loaded.
constexpr std::array<std::string_view, 3> kComponentKeys = {"type", "id", "enabled"};

bool IsComponentKey(std::string_view key) {
    for (auto k : kComponentKeys)
        if (k == key) return true;
    return false;
}

}  // namespace

// Table order decides, not the order in the file, so an object's own state and transform are set
// before its components and children are read. A new entry is accepted by ReadObject's key check
// and listed in its error without further changes, but the array size must grow with it.
const std::array<FileReader::ObjectKey, 10> FileReader::kObjectKeys = {{
    {"name",
     [](FileReader& reader, const Json& value, SceneObject& object, Scene&) {
         std::string name;
         FieldCodec<std::string>::Load(value, name, reader);
         object.SetName(std::move(name));
     }},
    {"id", [](FileReader& reader, const Json& value, SceneObject& object, Scene&) { reader.RegisterId(value, object); }},
    {kTemplateKey, nullptr},
    {"active",
     [](FileReader& reader, const Json& value, SceneObject& object, Scene&) {
         bool active = true;
         FieldCodec<bool>::Load(value, active, reader);
         object.SetActive(active);
     }},
    {"layer",
     [](FileReader& reader, const Json& value, SceneObject& object, Scene&) {
         int layer = 0;
         FieldCodec<int>::Load(value, layer, reader);
         // Both ends are allowed: 0 and 31 pass, -1 and 32 fail.
         if (layer < 0 || layer > 31) reader.Fail("a layer from 0 to 31");
         object.SetLayer(layer);
     }},
    {"position",
     [](FileReader& reader, const Json& value, SceneObject& object, Scene&) {
         glm::vec3 v;
         FieldCodec<glm::vec3>::Load(value, v, reader);
         object.GetTransform().SetLocalPosition(v);
     }},
    {"rotation",
     [](FileReader& reader, const Json& value, SceneObject& object, Scene&) {
         glm::quat q;
         FieldCodec<glm::quat>::Load(value, q, reader);
         object.GetTransform().SetLocalRotation(q);
     }},
    {"scale",
     [](FileReader& reader, const Json& value, SceneObject& object, Scene&) {
         glm::vec3 v;
         // A bare number scales all axes alike: 2 becomes (2, 2, 2).
         if (value.is_number()) {
             float s = 1;
             FieldCodec<float>::Load(value, s, reader);
             v = glm::vec3(s);
         } else {
             FieldCodec<glm::vec3>::Load(value, v, reader);
         }
         object.GetTransform().SetLocalScale(v);
     }},
    {"components",
     [](FileReader& reader, const Json& value, SceneObject& object, Scene&) {
         if (!value.is_array()) reader.Fail("an array of components");
         for (std::size_t i = 0; i < value.size(); ++i) {
             // The step adds the index to the path while this element is read, so a problem in the
             // third component is reported at index 2.
             Step item(reader, i);
             reader.ReadComponent(value[i], object);
         }
     }},
    {"children",
     [](FileReader& reader, const Json& value, SceneObject& object, Scene& scene) {
         if (!value.is_array()) reader.Fail("an array of objects");
         for (std::size_t i = 0; i < value.size(); ++i) {
             Step item(reader, i);
             reader.ReadObject(value[i], scene, &object.GetTransform());
         }
     }},
}};

FileReader::FileReader(std::string file, const TypeRegistry& types, ContentLibrary& library)
    : LoadContext(std::move(file)), types_(types), library_(library) {}

void FileReader::ReadScene(const Json& json, Scene& scene) {
    if (!json.is_object() || !json.contains("objects")) Fail("an object with \"objects\": [...]");
    // A stray key is an error, not ignored, and the step makes the path point at that key.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects") {
            Step step(*this, it.key());
            Fail("only the key \"objects\" at the top of a scene");
        }
    Step step(*this, "objects");
    // On a const Json, operator[] requires the key to exist, which the check at the top ensures.
    const Json& objects = json["objects"];
    if (!objects.is_array()) Fail("an array of objects");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Step item(*this, i);
        ReadObject(objects[i], scene, nullptr);
    }
    ResolveReferences();
}

SceneObject& FileReader::ReadTemplate(const Json& json, Scene& store) {
    SceneObject* root = nullptr;
    try {
        root = &ReadObject(json, store, nullptr);
        ResolveReferences();
    } catch (...) {
        if (root) store.DestroyNow(*root);
        throw;
    }
    return *root;
}

std::unique_ptr<Object> FileReader::ReadAsset(const Json& json, const TypeInfo& type) {
    if (!json.is_object()) Fail("an object of fields");
    // A copy, because "type" has to be taken out before LoadAll sees the fields and the input is
    // const.
    Json fields = json;
    if (auto it = fields.find("type"); it != fields.end()) {
        Step step(*this, "type");
        // The key is optional, but when present it must match the expected type by its simple or
        // full name.
        if (!it->is_string() || (it->get<std::string>() != type.simpleName && it->get<std::string>() != type.fullName))
            Fail("\"" + type.simpleName + "\"");
        fields.erase(it);
    }
    std::unique_ptr<Object> asset = type.create();
    type.fields.LoadAll(*asset, fields, *this);
    // Reading an asset registers no ids, so with a fresh reader any reference by id that was
    // deferred fails here.
    ResolveReferences();
    return asset;
}

void FileReader::RegisterId(const Json& value, Object& object) {
    // The slash is reserved: ResolveReferences splits "id/Type" at it, so an id containing one
    // could not be found again.
    if (!value.is_string() || value.get<std::string>().empty() || value.get<std::string>().find('/') != std::string::npos)
        Fail("a non-empty id string without '/'");
    // Objects and components share one set of ids. emplace keeps the first owner and reports the
    // duplicate through its bool.
    if (!ids_.emplace(value.get<std::string>(), &object).second) Fail("an id not used before in this file");
}

SceneObject& FileReader::ReadObject(const Json& json, Scene& scene, Transform* parent) {
    if (!json.is_object()) Fail("an object");
    // All keys are checked before anything is created, so an unknown key fails without leaving a
    // new object in the scene.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const auto known = [&](const ObjectKey& key) { return key.name == it.key(); };
        if (std::any_of(kObjectKeys.begin(), kObjectKeys.end(), known)) continue;
        std::string keys;
        for (const ObjectKey& key : kObjectKeys) keys += (keys.empty() ? "" : ", ") + std::string(key.name);
        Step step(*this, it.key());
        Fail("one of the keys " + keys);
    }

    SceneObject* object = nullptr;
    if (auto it = json.find(kTemplateKey); it != json.end()) {
        Step step(*this, kTemplateKey);
        if (!it->is_string()) Fail("a template name");
        if (!ContentLibrary::IsContentName(it->get<std::string>()))
            Fail(std::string(ContentLibrary::kContentNameRule) + " of a template");
        // A template that is missing is this file's mistake; a broken one is its own.
        const ContentLibrary::TemplateLookup found = library_.LookUpTemplate(it->get<std::string>());
        if (!found.root) Fail("an existing template (no file " + found.missingFile + ")");
        // The remaining keys are applied on top of the copy: "layer": 3 changes its layer, while a
        // key left out keeps the template's value. The copy adds nothing to ids_, so this file
        // refers to it through an id given here.
        object = &Instantiate(*found.root, scene, parent, types_);
    } else {
        // The placeholder name stays when the file gives no "name".
        object = &scene.CreateObject("Object", parent);
    }

    for (const ObjectKey& key : kObjectKeys) {
        if (!key.apply) continue;
        if (auto it = json.find(key.name); it != json.end()) {
            Step step(*this, key.name);
            key.apply(*this, *it, *object, scene);
        }
    }
    return *object;
}

void FileReader::ReadComponent(const Json& json, SceneObject& object) {
    if (!json.is_object()) Fail("a component object with a \"type\"");
    auto typeIt = json.find("type");
    if (typeIt == json.end() || !typeIt->is_string()) {
        Step step(*this, "type");
        Fail("a component type name");
    }
    const TypeInfo* type = types_.Find(typeIt->get<std::string>());
    // The kind check is what makes the static_cast to Component below valid.
    if (!type || type->kind != TypeInfo::Kind::Component) {
        Step step(*this, "type");
        Fail("a registered component type, not \"" + typeIt->get<std::string>() + "\"");
    }
    std::unique_ptr<Component> component(static_cast<Component*>(type->create().release()));
    Component& ref = *component;
    if (auto it = json.find("enabled"); it != json.end()) {
        Step step(*this, "enabled");
        bool enabled = true;
        FieldCodec<bool>::Load(*it, enabled, *this);
        ref.SetEnabled(enabled);
    }
    // The move hands over the pointer and not the component itself, so ref still refers to it for
    // the id and the fields.
    object.AddComponent(std::move(component));
    if (auto it = json.find("id"); it != json.end()) {
        Step step(*this, "id");
        RegisterId(*it, ref);
    }
    // Leaves out the keys already handled, so LoadAll receives just the component's own fields.
    Json fields = Json::object();
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!IsComponentKey(it.key())) fields[it.key()] = it.value();
    type->fields.LoadAll(ref, fields, *this);
}

void FileReader::DeferReference(std::string id, std::function<bool(Object&)> assign, std::string expected) {
    // The path is stored now because the steps leading to this value are gone by the time the
    // reference is resolved.
    pending_.push_back({std::move(id), std::move(assign), std::move(expected), Path()});
}

// A request for a SceneObject is answered with a template's root; other types go to the library's
// asset lookup.
Object* FileReader::FindAsset(const std::type_info& type, std::string_view name) {
    if (!ContentLibrary::IsContentName(name)) Fail(ContentLibrary::kContentNameRule);
    if (type != typeid(SceneObject)) return library_.FindAsset(type, name);
    // Missing: the caller decides what that costs. Broken: that file's own error, thrown.
    return library_.LookUpTemplate(name).root;
}

void FileReader::ResolveReferences() {
    for (PendingReference& ref : pending_) {
        // Throws with the stored path instead of calling Fail, since the reader's current path no
        // longer points at the reference.
        auto fail = [&](const std::string& expected) { throw ContentError(File(), ref.path, expected); };
        std::string id = ref.id;
        std::string componentType;
        // "door/Hinge" splits into the id "door" and the component type "Hinge", which narrows the
        // candidates to components of that type on the object. A plain "door" leaves componentType
        // empty.
        if (auto slash = id.find('/'); slash != std::string::npos) {
            componentType = id.substr(slash + 1);
            id = id.substr(0, slash);
        }
        auto it = ids_.find(id);
        if (it == ids_.end()) fail("the id of an object in this file (no id \"" + id + "\")");
        Object& named = *it->second;

        // What the id may stand for, most specific first.
        std::vector<Object*> candidates;
        auto* object = dynamic_cast<SceneObject*>(&named);
        if (!componentType.empty()) {
            if (!object) fail("an object id before '/'");
            for (const auto& c : object->Components()) {
                const TypeInfo* t = types_.FindFor(*c);
                if (t && (t->simpleName == componentType || t->fullName == componentType)) candidates.push_back(c.get());
            }
        } else if (object) {
            candidates.push_back(object);
            candidates.push_back(&object->GetTransform());
            for (const auto& c : object->Components()) candidates.push_back(c.get());
        } else {
            candidates.push_back(&named);
            // The id of a component can also stand for its owner or the owner's transform, tried
            // after the component itself.
            if (auto* component = dynamic_cast<Component*>(&named)) {
                candidates.push_back(&component->GetSceneObject());
                candidates.push_back(&component->GetTransform());
            }
        }
        bool assigned = false;
        for (Object* candidate : candidates)
            if ((assigned = ref.assign(*candidate))) break;
        if (!assigned) fail(ref.expected + " (\"" + ref.id + "\" is not one)");
    }
    // Emptied so that another read with this reader does not assign the same references again;
    // ids_ keeps its entries.
    pending_.clear();
}

}  // namespace Engine
