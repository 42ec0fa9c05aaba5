#include "engine/content/detail/FileReader.h"

#include <algorithm>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"

namespace Engine::ContentDetail {
namespace {

constexpr std::string_view kTemplateKey = "template";
constexpr std::string_view kBaseKey = "base";
constexpr std::string_view kRemoveKey = "remove";
constexpr std::string_view kOverrideKey = "override";
// What an override may change of a base's child: not its id, which the base's own
// references go by, nor what it was made from.
constexpr std::array<std::string_view, 8> kOverrideKeys = {"name", "active", "layer", "position",
                                                           "rotation", "scale", "components", "children"};
// ReadComponent handles these keys itself and passes on the rest, so a component field with one of
// these names would not be loaded.
constexpr std::array<std::string_view, 3> kComponentKeys = {"type", "id", "enabled"};

bool IsComponentKey(std::string_view key) {
    for (auto k : kComponentKeys)
        if (k == key) return true;
    return false;
}

}  // namespace

const std::array<FileReader::ObjectKey, FileReader::kObjectKeyCount> FileReader::kObjectKeys = {{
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
             Step item(reader, i);
             reader.Attempt([&] { reader.ReadComponent(value[i], object); });
         }
     }},
    {"children",
     [](FileReader& reader, const Json& value, SceneObject& object, Scene& scene) {
         if (!value.is_array()) reader.Fail("an array of objects");
         for (std::size_t i = 0; i < value.size(); ++i) {
             Step item(reader, i);
             reader.Attempt([&] { (void)reader.ReadObject(value[i], scene, &object.GetTransform()); });
         }
     }},
    // Last: only a template's root has them, and an object's keys are looked up in order.
    {kBaseKey, nullptr},
    {kRemoveKey, nullptr},
    {kOverrideKey, nullptr},
}};

std::size_t FileReader::KeyIndex(std::string_view name) {
    for (std::size_t i = 0; i < kObjectKeys.size(); ++i)
        if (kObjectKeys[i].name == name) return i;
    return kObjectKeys.size();
}

FileReader::FileReader(std::string file, const TypeRegistry& types, ContentLibrary& library)
    : LoadContext(std::move(file)), types_(types), library_(library) {}

void FileReader::ReadScene(const Json& json, Scene& scene) {
    if (!json.is_object() || !json.contains("objects")) Fail("an object with \"objects\": [...]");
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects") {
            Step step(*this, it.key());
            Fail("only the key \"objects\" at the top of a scene");
        }
    Step step(*this, "objects");
    const Json& objects = json["objects"];
    if (!objects.is_array()) Fail("an array of objects");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Step item(*this, i);
        Attempt([&] { (void)ReadObject(objects[i], scene, nullptr); });
    }
    ResolveReferences();
}

SceneObject& FileReader::ReadTemplate(const Json& json, Scene& store) {
    SceneObject* root = nullptr;
    templateRoot_ = true;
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
    if (!value.is_string() || value.get<std::string>().empty() || value.get<std::string>().find('/') != std::string::npos)
        Fail("a non-empty id string without '/'");
    if (!ids_.emplace(value.get<std::string>(), &object).second) {
        const auto first = idUses_.find(value.get<std::string>());
        std::string where;
        if (first != idUses_.end())
            where = " (\"" + value.get<std::string>() + "\" is first used at " + first->second.path +
                    (first->second.objectName.empty() ? std::string() : " (" + first->second.objectName + ")") + ")";
        Fail("an id not used before in this file" + where);
    }
    idUses_.emplace(value.get<std::string>(), IdUse{Path(), ObjectName()});
}

SceneObject& FileReader::ReadObject(const Json& json, Scene& scene, Transform* parent) {
    if (!json.is_object()) Fail("an object");
    // The name its lines show: its own, else that of the template it places.
    const auto name = json.find("name"), placed = json.find(kTemplateKey);
    const bool placesTemplate =
        placed != json.end() && placed->is_string() && ContentLibrary::IsContentName(placed->get<std::string>());
    NameScope named(*this, name != json.end() && name->is_string() ? name->get<std::string>()
                           : placesTemplate                        ? placed->get<std::string>()
                                                                   : std::string());
    // One pass over the object's keys finds each key's value, in the order they apply.
    std::array<const Json*, kObjectKeyCount> values{};
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::size_t index = KeyIndex(it.key());
        if (index < values.size()) {
            values[index] = &it.value();
            continue;
        }
        std::string keys;
        for (const ObjectKey& key : kObjectKeys) keys += (keys.empty() ? "" : ", ") + std::string(key.name);
        Step step(*this, it.key());
        Fail("one of the keys " + keys);
    }
    static const std::size_t kTemplate = KeyIndex(kTemplateKey), kBase = KeyIndex(kBaseKey),
                             kRemove = KeyIndex(kRemoveKey), kOverride = KeyIndex(kOverrideKey);

    const bool templateRoot = templateRoot_;
    templateRoot_ = false;
    SceneObject* object = nullptr;
    if (!values[kBase]) {
        for (const std::size_t index : {kRemove, kOverride})
            if (values[index]) {
                Step step(*this, kObjectKeys[index].name);
                Fail("a key of a template that names a \"base\"");
            }
    }
    if (values[kBase]) {
        if (values[kTemplate]) {
            Step step(*this, kBaseKey);
            Fail("either \"template\" or \"base\", not both");
        }
        if (!templateRoot) {
            Step step(*this, kBaseKey);
            Fail("\"base\" only at the root of a template file (place a template with \"template\")");
        }
        object = &ReadFromBase(json, scene);
    } else if (const Json* it = values[kTemplate]) {
        Step step(*this, kTemplateKey);
        if (!it->is_string()) Fail("a template name");
        if (!ContentLibrary::IsContentName(it->get<std::string>()))
            Fail(std::string(ContentLibrary::kContentNameRule) + " of a template");
        // A template that is missing is this file's mistake; a broken one is its own.
        const ContentLibrary::TemplateLookup found = library_.LookUpTemplate(it->get<std::string>());
        if (!found.root) Fail("an existing template (no file " + found.missingFile + ")");
        // Counted before it is copied: nested templates multiply, and the copy of one too
        // many would take all memory before failing.
        if (const std::size_t size = SubtreeSize(*found.root); scene.Objects().size() + size > Scene::kMaxObjects)
            Fail("templates that expand to at most " + std::to_string(Scene::kMaxObjects) + " objects in all (this one adds " +
                 std::to_string(size) + " to the " + std::to_string(scene.Objects().size()) + " made so far)");
        object = &Instantiate(*found.root, scene, parent, types_);
    } else {
        if (scene.Objects().size() >= Scene::kMaxObjects)
            Fail("at most " + std::to_string(Scene::kMaxObjects) + " objects in all");
        object = &scene.CreateObject("Object", parent);
    }

    for (std::size_t i = 0; i < kObjectKeys.size(); ++i) {
        const ObjectKey& key = kObjectKeys[i];
        if (!key.apply || !values[i]) continue;
        Step step(*this, key.name);
        Attempt([&] { key.apply(*this, *values[i], *object, scene); });
    }
    return *object;
}

SceneObject& FileReader::ReadFromBase(const Json& json, Scene& scene) {
    std::string base;
    const SceneObject* baseRoot = nullptr;
    {
        Step step(*this, kBaseKey);
        const Json& value = json[kBaseKey];
        if (!value.is_string()) Fail("a base template name");
        base = value.get<std::string>();
        if (!ContentLibrary::IsContentName(base)) Fail(std::string(ContentLibrary::kContentNameRule) + " of a base template");
        if (library_.IsReadingTemplate(base))
            Fail("a base that does not lead back to this template (a cycle of bases: " + library_.ReadingChain(base) + ")");
        // A base that is missing is this file's mistake; a broken one is its own.
        const ContentLibrary::TemplateLookup found = library_.LookUpTemplate(base);
        if (!found.root) Fail("an existing base template (no file " + found.missingFile + ")");
        baseRoot = found.root;
        if (const std::size_t size = SubtreeSize(*baseRoot); scene.Objects().size() + size > Scene::kMaxObjects)
            Fail("templates that expand to at most " + std::to_string(Scene::kMaxObjects) + " objects in all (this base adds " +
                 std::to_string(size) + " to the " + std::to_string(scene.Objects().size()) + " made so far)");
    }
    SceneObject& root = Instantiate(*baseRoot, scene, nullptr, types_);
    try {
        // The base's ids name the copies, here as in the base's own file.
        for (const auto& [id, original] : library_.TemplateIds(base))
            if (Object* copy = CopyOf(*original, *baseRoot, root)) ids_.emplace(id, copy);
        if (auto it = json.find(kRemoveKey); it != json.end()) {
            Step step(*this, kRemoveKey);
            if (!it->is_array()) Fail("an array of the base's children to remove, each by id or name");
            for (std::size_t i = 0; i < it->size(); ++i) {
                Step item(*this, i);
                if (!(*it)[i].is_string()) Fail("the id or name of a child of the base");
                SceneObject& child = ChildOfBase((*it)[i].get<std::string>(), root, base);
                ForgetIdsUnder(child);
                scene.DestroyNow(child);
            }
        }
        if (auto it = json.find(kOverrideKey); it != json.end()) {
            Step step(*this, kOverrideKey);
            if (!it->is_object()) Fail("an object of the base's children, by id or name, each with the keys to change");
            for (auto entry = it->begin(); entry != it->end(); ++entry) {
                Step child(*this, entry.key());
                OverrideChild(entry.value(), ChildOfBase(entry.key(), root, base), scene, entry.key());
            }
        }
    } catch (...) {
        scene.DestroyNow(root);
        throw;
    }
    return root;
}

Object* FileReader::CopyOf(const Object& original, const SceneObject& baseRoot, SceneObject& root) {
    const auto* component = dynamic_cast<const Component*>(&original);
    const auto* object = component ? &component->GetSceneObject() : dynamic_cast<const SceneObject*>(&original);
    if (!object) return nullptr;
    // The copy mirrors the base child for child, so the path of indices leads to the copy.
    std::vector<std::size_t> path;
    for (const SceneObject* at = object; at != &baseRoot;) {
        const Transform* parent = at->GetTransform().Parent();
        if (!parent) return nullptr;
        const auto& siblings = parent->Children();
        path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), &at->GetTransform()) - siblings.begin()));
        at = &parent->GetSceneObject();
    }
    SceneObject* copy = &root;
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        const auto& children = copy->GetTransform().Children();
        if (*step >= children.size()) return nullptr;
        copy = &children[*step]->GetSceneObject();
    }
    if (!component) return copy;
    const auto& originals = object->Components();
    const auto at = std::find_if(originals.begin(), originals.end(), [&](const auto& c) { return c.get() == component; });
    const auto index = static_cast<std::size_t>(at - originals.begin());
    return index < copy->Components().size() ? copy->Components()[index].get() : nullptr;
}

SceneObject& FileReader::ChildOfBase(std::string_view key, SceneObject& root, const std::string& base) {
    if (auto it = ids_.find(std::string(key)); it != ids_.end()) {
        auto* object = dynamic_cast<SceneObject*>(it->second);
        if (object && object != &root) return *object;
    }
    std::vector<SceneObject*> named;
    std::vector<const Transform*> open(root.GetTransform().Children().begin(), root.GetTransform().Children().end());
    while (!open.empty()) {
        const Transform* at = open.back();
        open.pop_back();
        if (at->GetSceneObject().Name() == key) named.push_back(&at->GetSceneObject());
        open.insert(open.end(), at->Children().begin(), at->Children().end());
    }
    if (named.size() == 1) return *named.front();
    if (named.empty())
        Fail("a child of the base " + base + ", by id or name (it has no child \"" + std::string(key) + "\")");
    Fail("a name only one child of the base " + base + " has (" + std::to_string(named.size()) + " are called \"" +
         std::string(key) + "\"): name it by id");
}

void FileReader::OverrideChild(const Json& json, SceneObject& child, Scene& scene, std::string_view key) {
    if (!json.is_object()) Fail("an object of the keys to change");
    std::string allowed;
    for (std::string_view k : kOverrideKeys) allowed += (allowed.empty() ? "" : ", ") + std::string(k);
    for (auto it = json.begin(); it != json.end(); ++it)
        if (std::find(kOverrideKeys.begin(), kOverrideKeys.end(), it.key()) == kOverrideKeys.end()) {
            Step step(*this, it.key());
            Fail("one of the keys " + allowed + " (what an override may change)");
        }
    for (const ObjectKey& objectKey : kObjectKeys) {
        if (!objectKey.apply || std::find(kOverrideKeys.begin(), kOverrideKeys.end(), objectKey.name) == kOverrideKeys.end())
            continue;
        auto it = json.find(objectKey.name);
        if (it == json.end()) continue;
        Step step(*this, objectKey.name);
        if (objectKey.name != "components") {
            objectKey.apply(*this, *it, child, scene);  // children are added to the base's
            continue;
        }
        if (!it->is_array()) Fail("an array of the child's components to change, each by \"type\" or \"id\"");
        for (std::size_t i = 0; i < it->size(); ++i) {
            Step item(*this, i);
            OverrideComponent((*it)[i], child, key);
        }
    }
}

void FileReader::OverrideComponent(const Json& json, SceneObject& child, std::string_view key) {
    if (!json.is_object()) Fail("a component of the child, by \"type\" or \"id\", with the fields to change");
    const std::string childName = "the base's child \"" + std::string(key) + "\"";
    Component* target = nullptr;
    if (auto id = json.find("id"); id != json.end()) {
        Step step(*this, "id");
        if (!id->is_string()) Fail("an id string");
        auto it = ids_.find(id->get<std::string>());
        target = it == ids_.end() ? nullptr : dynamic_cast<Component*>(it->second);
        if (!target || &target->GetSceneObject() != &child) Fail("the id of a component of " + childName);
    }
    if (auto typeIt = json.find("type"); typeIt != json.end() || !target) {
        Step step(*this, "type");
        if (typeIt == json.end() || !typeIt->is_string()) Fail("a component type name (or the component's id)");
        const std::string name = typeIt->get<std::string>();
        std::vector<Component*> matches;
        for (const auto& c : child.Components()) {
            const TypeInfo* type = types_.FindFor(*c);
            if (type && (type->simpleName == name || type->fullName == name) && (!target || target == c.get()))
                matches.push_back(c.get());
        }
        if (matches.empty()) Fail("a component that " + childName + " has (it has no " + name + (target ? " of that id)" : ")"));
        if (matches.size() > 1) Fail("a component type that " + childName + " has once (it has " + std::to_string(matches.size()) + "): name it by id");
        target = matches.front();
    }
    const TypeInfo& type = *types_.FindFor(*target);
    if (auto it = json.find("enabled"); it != json.end()) {
        Step step(*this, "enabled");
        bool enabled = true;
        FieldCodec<bool>::Load(*it, enabled, *this);
        target->SetEnabled(enabled);
    }
    Json fields = Json::object();
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (IsComponentKey(it.key())) continue;
        if (!type.fields.Find(it.key())) {
            Step step(*this, it.key());
            Fail("a field of " + type.simpleName + " that the base's component has (" + type.simpleName + " has no field \"" +
                 it.key() + "\")");
        }
        fields[it.key()] = it.value();
    }
    type.fields.LoadAll(*target, fields, *this);
}

void FileReader::ForgetIdsUnder(const SceneObject& removed) {
    const Transform& top = removed.GetTransform();
    for (auto it = ids_.begin(); it != ids_.end();) {
        const auto* component = dynamic_cast<const Component*>(it->second);
        const auto* object = component ? &component->GetSceneObject() : dynamic_cast<const SceneObject*>(it->second);
        if (object && object->GetTransform().IsChildOf(top)) it = ids_.erase(it);
        else ++it;
    }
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
    pending_.push_back({std::move(id), std::move(assign), std::move(expected), Path(), ObjectName()});
}

Object* FileReader::FindAsset(const std::type_info& type, std::string_view name) {
    if (!ContentLibrary::IsContentName(name)) Fail(ContentLibrary::kContentNameRule);
    if (type != typeid(SceneObject)) {
        // Without a file the caller's line says what was expected; the library's own line
        // about the missing file would only repeat it.
        std::error_code error;
        if (!std::filesystem::is_regular_file(library_.Root() / "resources" / (std::string(name) + ".json"), error))
            return nullptr;
        return library_.FindAsset(type, name);
    }
    // Missing: the caller decides what that costs. Broken: that file's own error, thrown.
    return library_.LookUpTemplate(name).root;
}

void FileReader::ResolveReferences() {
    for (PendingReference& ref : pending_) Attempt([&] { Resolve(ref); });
    pending_.clear();
}

void FileReader::Resolve(PendingReference& ref) {
    {
        auto fail = [&](const std::string& expected) { throw ContentError(File(), ref.path, expected, ref.objectName); };
        std::string id = ref.id;
        std::string componentType;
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
}

}  // namespace Engine::ContentDetail
