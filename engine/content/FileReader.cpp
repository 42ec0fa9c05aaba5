/*
 * Builds scene objects, components and assets from parsed JSON in two passes. The first walks the
 * tree, creates each object, records its id in ids_ and loads its fields; references to ids are
 * only queued in pending_. ResolveReferences then assigns them, so a file may refer to an object
 * that comes later in it. Step objects follow the walk, so that an error names the place in the
 * JSON. Ids and queue belong to one reader, which is meant for one document.
 */
#include "engine/content/FileReader.h"

#include <array>
#include <string_view>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"

namespace Engine {
namespace {

// Other keys are refused, so a misspelt one is an error and not silently ignored. A new key needs
// an entry here and its reading in ReadObject.
constexpr std::array<std::string_view, 10> kObjectKeys = {"name", "id", "template", "active", "layer", "position",
                                                          "rotation", "scale", "components", "children"};
// Keys ReadComponent handles itself and holds back from the fields, so a component field with one
// of these names would never be loaded.
constexpr std::array<std::string_view, 3> kComponentKeys = {"type", "id", "enabled"};

template <std::size_t N>
bool IsOneOf(std::string_view key, const std::array<std::string_view, N>& keys) {
    for (auto k : keys)
        if (k == key) return true;
    return false;
}

template <std::size_t N>
std::string KeyList(const std::array<std::string_view, N>& keys) {
    // Builds the list for error lines, such as "type, id, enabled".
    std::string out;
    for (auto k : keys) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

}  // namespace

// Both are kept by reference and must outlive the reader.
FileReader::FileReader(std::string file, const TypeRegistry& types, ContentLibrary& library)
    : LoadContext(std::move(file)), types_(types), library_(library) {}

void FileReader::ReadScene(const Json& json, Scene& scene) {
    // The key is checked first because indexing a const Json cannot add a missing one.
    if (!json.is_object() || !json.contains("objects")) Fail("an object with \"objects\": [...]");
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects") {
            // Opened just for the error, so that its path points at the stray key.
            Step step(*this, it.key());
            Fail("only the key \"objects\" at the top of a scene");
        }
    Step step(*this, "objects");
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
        // References are resolved when the whole tree is already in the store, which outlives this
        // call. If one fails, the tree is taken out again before the error goes on.
        if (root) store.DestroyNow(*root);
        throw;
    }
    return *root;
}

std::unique_ptr<Object> FileReader::ReadAsset(const Json& json, const TypeInfo& type) {
    if (!json.is_object()) Fail("an object of fields");
    // A copy, because "type" is removed below and the caller's JSON is const.
    Json fields = json;
    if (auto it = fields.find("type"); it != fields.end()) {
        Step step(*this, "type");
        // The key may be left out, as the caller already knows the type; when present it must
        // agree, by short or full name.
        if (!it->is_string() || (it->get<std::string>() != type.simpleName && it->get<std::string>() != type.fullName))
            Fail("\"" + type.simpleName + "\"");
        fields.erase(it);
    }
    std::unique_ptr<Object> asset = type.create();
    type.fields.LoadAll(*asset, fields, *this);
    ResolveReferences();
    return asset;
}

// Objects and components share one set of ids, and a second use of an id fails. '/' is kept out
// because ResolveReferences splits "id/Component" at it.
void FileReader::RegisterId(const Json& json, Object& object) {
    auto it = json.find("id");
    if (it == json.end()) return;
    Step step(*this, "id");
    if (!it->is_string() || it->get<std::string>().empty() || it->get<std::string>().find('/') != std::string::npos)
        Fail("a non-empty id string without '/'");
    if (!ids_.emplace(it->get<std::string>(), &object).second) Fail("an id not used before in this file");
}

// Creates the object, plain or from a template, then applies the keys in a fixed order and
// recurses into the children. A null parent puts it at the top of the scene.
SceneObject& FileReader::ReadObject(const Json& json, Scene& scene, Transform* parent) {
    if (!json.is_object()) Fail("an object");
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!IsOneOf(it.key(), kObjectKeys)) {
            Step step(*this, it.key());
            Fail("one of the keys " + KeyList(kObjectKeys));
        }

    SceneObject* object = nullptr;
    if (auto it = json.find("template"); it != json.end()) {
        Step step(*this, "template");
        if (!it->is_string()) Fail("a template name");
        if (!ContentLibrary::IsContentName(it->get<std::string>()))
            Fail(std::string(ContentLibrary::kContentNameRule) + " of a template");
        SceneObject* root = nullptr;
        try {
            // May read the template's file now, with a reader of its own, so ids inside the
            // template are not visible to this file.
            root = &library_.LoadTemplate(it->get<std::string>());
        } catch (const ContentError& error) {
            // A template that is missing is this file's mistake; a broken one is its own.
            if (error.JsonPath().empty() && error.Expected() == "a template file")
                Fail("an existing template (no file " + error.File() + ")");
            throw;
        }
        // From here on a placed template is treated like a plain object: the keys below change
        // this instance, and listed components and children are added to those it has.
        object = &Instantiate(*root, scene, parent, types_);
    } else {
        object = &scene.CreateObject("Object", parent);
    }

    // Keys that are absent are skipped, so an instance keeps what it came with for anything the
    // file leaves out.
    if (auto it = json.find("name"); it != json.end()) {
        Step step(*this, "name");
        std::string name;
        FieldCodec<std::string>::Load(*it, name, *this);
        object->SetName(std::move(name));
    }
    // For a placed template the id stands for the root of the new instance.
    RegisterId(json, *object);
    if (auto it = json.find("active"); it != json.end()) {
        Step step(*this, "active");
        bool active = true;
        FieldCodec<bool>::Load(*it, active, *this);
        object->SetActive(active);
    }
    if (auto it = json.find("layer"); it != json.end()) {
        Step step(*this, "layer");
        int layer = 0;
        FieldCodec<int>::Load(*it, layer, *this);
        if (layer < 0 || layer > 31) Fail("a layer from 0 to 31");
        object->SetLayer(layer);
    }
    Transform& transform = object->GetTransform();
    if (auto it = json.find("position"); it != json.end()) {
        Step step(*this, "position");
        glm::vec3 v;
        FieldCodec<glm::vec3>::Load(*it, v, *this);
        transform.SetLocalPosition(v);
    }
    if (auto it = json.find("rotation"); it != json.end()) {
        Step step(*this, "rotation");
        glm::quat q;
        FieldCodec<glm::quat>::Load(*it, q, *this);
        transform.SetLocalRotation(q);
    }
    if (auto it = json.find("scale"); it != json.end()) {
        Step step(*this, "scale");
        glm::vec3 v;
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (it->is_number()) {
            float s = 1;
            FieldCodec<float>::Load(*it, s, *this);
            v = glm::vec3(s);
        } else {
            FieldCodec<glm::vec3>::Load(*it, v, *this);
        }
        transform.SetLocalScale(v);
    }
    if (auto it = json.find("components"); it != json.end()) {
        Step step(*this, "components");
        if (!it->is_array()) Fail("an array of components");
        for (std::size_t i = 0; i < it->size(); ++i) {
            Step item(*this, i);
            ReadComponent((*it)[i], *object);
        }
    }
    if (auto it = json.find("children"); it != json.end()) {
        Step step(*this, "children");
        if (!it->is_array()) Fail("an array of objects");
        for (std::size_t i = 0; i < it->size(); ++i) {
            Step item(*this, i);
            // The child is created under this object's transform, and it adds its ids to the same
            // table, so references may cross levels of the tree.
            ReadObject((*it)[i], scene, &transform);
        }
    }
    return *object;
}

void FileReader::ReadComponent(const Json& json, SceneObject& object) {
    if (!json.is_object()) Fail("a component object with a \"type\"");
    auto typeIt = json.find("type");
    if (typeIt == json.end() || !typeIt->is_string()) {
        // The step is opened by hand so that the path ends in "type" even when the key is missing.
        Step step(*this, "type");
        Fail("a component type name");
    }
    const TypeInfo* type = types_.Find(typeIt->get<std::string>());
    if (!type || type->kind != TypeInfo::Kind::Component) {
        Step step(*this, "type");
        Fail("a registered component type, not \"" + typeIt->get<std::string>() + "\"");
    }
    // The factory returns a plain Object pointer. The kind check above is what makes this
    // unchecked cast valid; release hands the ownership over.
    std::unique_ptr<Component> component(static_cast<Component*>(type->create().release()));
    // Taken before the move below, which leaves the pointer empty.
    Component& ref = *component;
    if (auto it = json.find("enabled"); it != json.end()) {
        Step step(*this, "enabled");
        bool enabled = true;
        FieldCodec<bool>::Load(*it, enabled, *this);
        ref.SetEnabled(enabled);
    }
    // Attached before the id is recorded, so a component found through ids_ has an owner when
    // ResolveReferences asks for its object and transform.
    object.AddComponent(std::move(component));
    RegisterId(json, ref);
    // Copies everything but the component's own keys, so LoadAll sees only fields.
    Json fields = Json::object();
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!IsOneOf(it.key(), kComponentKeys)) fields[it.key()] = it.value();
    type->fields.LoadAll(ref, fields, *this);
}

void FileReader::DeferReference(std::string id, std::function<bool(Object&)> assign, std::string expected) {
    // The path is saved now, because the steps that make it up are gone by the time the reference
    // is resolved.
    pending_.push_back({std::move(id), std::move(assign), std::move(expected), Path()});
}

// Templates bypass the library's FindAsset, which would log a broken one and return null; here its
// error goes on to whoever loads this file. Other types do use the library's lookup.
Object* FileReader::FindAsset(const std::type_info& type, std::string_view name) {
    if (!ContentLibrary::IsContentName(name)) Fail(ContentLibrary::kContentNameRule);
    if (type != typeid(SceneObject)) return library_.FindAsset(type, name);
    try {
        return &library_.LoadTemplate(name);
    } catch (const ContentError& error) {
        // Missing: the caller decides what that costs. Broken: that file's own error.
        if (error.JsonPath().empty() && error.Expected() == "a template file") return nullptr;
        throw;
    }
}

// Runs once all objects of the document exist. Each assign tries a candidate and returns whether
// it fits. It must not queue another reference, as growing pending_ would invalidate this loop.
void FileReader::ResolveReferences() {
    for (PendingReference& ref : pending_) {
        // Throws with the saved path; Fail would report the place the reader is at now.
        auto fail = [&](const std::string& expected) { throw ContentError(File(), ref.path, expected); };
        std::string id = ref.id;
        std::string componentType;
        // "door/Light" becomes id "door" and component type "Light"; without a slash the whole
        // text is the id.
        if (auto slash = id.find('/'); slash != std::string::npos) {
            componentType = id.substr(slash + 1);
            id = id.substr(0, slash);
        }
        auto it = ids_.find(id);
        if (it == ids_.end()) fail("the id of an object in this file (no id \"" + id + "\")");
        Object& named = *it->second;

        // What the id may stand for, most specific first.
        std::vector<Object*> candidates;
        // Null when the id was given to a component.
        auto* object = dynamic_cast<SceneObject*>(&named);
        if (!componentType.empty()) {
            if (!object) fail("an object id before '/'");
            for (const auto& c : object->Components()) {
                const TypeInfo* t = types_.FindFor(*c);
                // Several components of one type may match; they are tried in the object's order
                // and the first that fits is used.
                if (t && (t->simpleName == componentType || t->fullName == componentType)) candidates.push_back(c.get());
            }
        } else if (object) {
            // A plain object id also serves fields that want its transform or a component: an
            // object field takes the first candidate, while a transform field refuses it and takes
            // the second.
            candidates.push_back(object);
            candidates.push_back(&object->GetTransform());
            for (const auto& c : object->Components()) candidates.push_back(c.get());
        } else {
            candidates.push_back(&named);
            if (auto* component = dynamic_cast<Component*>(&named)) {
                // A component's id can stand for its owner too, but only after the component
                // itself was refused.
                candidates.push_back(&component->GetSceneObject());
                candidates.push_back(&component->GetTransform());
            }
        }
        bool assigned = false;
        for (Object* candidate : candidates)
            if ((assigned = ref.assign(*candidate))) break;
        if (!assigned) fail(ref.expected + " (\"" + ref.id + "\" is not one)");
    }
    // Emptied so that a later call does not assign the same references again.
    pending_.clear();
}

}  // namespace Engine
