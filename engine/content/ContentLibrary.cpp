#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <optional>

#include "engine/content/JsonText.h"
#include "engine/content/detail/FileReader.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

ContentLibrary::ContentLibrary(std::filesystem::path root, const TypeRegistry& types) : root_(std::move(root)), types_(types) {
    const auto file = root_ / "build.json";
    const std::string display = Display(file);
    const Json build = ReadJson(file, display);
    ContentDetail::FileReader reader(display, types_, *this);
    if (!build.is_object() || !build.contains("scenes")) reader.Fail("an object with \"scenes\": [names], boot scene first");
    LoadContext::Step step(reader, "scenes");
    const Json& scenes = build["scenes"];
    if (!scenes.is_array() || scenes.empty()) reader.Fail("a non-empty array of scene names, boot scene first");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        LoadContext::Step item(reader, i);
        if (!scenes[i].is_string()) reader.Fail("a scene name");
        std::string name = scenes[i].get<std::string>();
        if (!IsContentName(name)) reader.Fail(std::string(kContentNameRule) + " of a scene");
        if (!std::filesystem::is_regular_file(root_ / "scenes" / (name + ".json")))
            reader.Fail("a scene with a file " + Display(root_ / "scenes" / (name + ".json")));
        sceneNames_.push_back(std::move(name));
    }
}

ContentLibrary::~ContentLibrary() = default;

// The file being read while it lives, for NoteUse.
class ContentLibrary::Reading {
public:
    Reading(ContentLibrary& library, std::string file) : library_(library) { library_.reading_.push_back(std::move(file)); }
    ~Reading() { library_.reading_.pop_back(); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    ContentLibrary& library_;
};

void ContentLibrary::NoteUse(const std::type_info& type, std::string_view name, const std::string& file) {
    if (!reading_.empty()) {
        uses_[reading_.back()].insert(file);
        return;
    }
    if (runtimeUses_.insert(file).second) runtimeLookups_.push_back({&type, std::string(name)});
}

std::set<std::string> ContentLibrary::FilesUsedBy(std::string_view scene) const {
    std::set<std::string> files;
    std::vector<std::string> open = {Display(root_ / "build.json"), Display(root_ / "scenes" / (std::string(scene) + ".json"))};
    open.insert(open.end(), runtimeUses_.begin(), runtimeUses_.end());
    while (!open.empty()) {
        std::string file = std::move(open.back());
        open.pop_back();
        if (!files.insert(file).second) continue;
        if (auto it = uses_.find(file); it != uses_.end()) open.insert(open.end(), it->second.begin(), it->second.end());
    }
    return files;
}

bool ContentLibrary::IsContentName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the searched set; built from the bare literal, the
    // view would end before it. "Level_1" passes, while "", "../x" and "a/b" do not.
    return !name.empty() && name.front() != '.' && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string ContentLibrary::Display(const std::filesystem::path& file) const { return file.lexically_normal().string(); }

Json ContentLibrary::ReadJson(const std::filesystem::path& file, const std::string& displayName) {
    std::string problem;
    const std::optional<std::string> text = ReadRegularFile(file, kMaxContentFileBytes, problem);
    if (!text) throw ContentError(displayName, "", problem);
    return ParseContentJson(*text, displayName);
}

std::unique_ptr<Scene> ContentLibrary::LoadScene(std::string_view name) {
    if (!IsContentName(name))
        throw ContentError(Display(root_ / "scenes"), "", std::string(kContentNameRule) + " of a scene");
    const auto file = root_ / "scenes" / (std::string(name) + ".json");
    const std::string display = Display(file);
    const Json json = ReadJson(file, display);
    auto scene = std::make_unique<Scene>(std::string(name), display);
    uses_.erase(display);
    const Reading reading(*this, display);
    ReadScene(json, display, *scene);
    return scene;
}

ContentLibrary::TemplateLookup ContentLibrary::LookUpTemplate(std::string_view name) {
    const std::string key(name);
    if (!IsContentName(key))
        throw ContentError(Display(root_ / "templates"), "", std::string(kContentNameRule) + " of a template");
    const auto file = root_ / "templates" / (key + ".json");
    const std::string display = Display(file);
    NoteUse(typeid(SceneObject), key, display);
    if (auto it = templateRoots_.find(key); it != templateRoots_.end()) return {it->second, {}};
    if (templatesLoading_.count(key)) throw ContentError(display, "", "a template that does not contain itself");
    if (!std::filesystem::is_regular_file(file)) return {nullptr, display};
    const Json json = ReadJson(file, display);
    templatesLoading_.insert(key);
    templatesLoadingOrder_.push_back(key);
    struct Done {
        ContentLibrary& library;
        const std::string& key;
        ~Done() {
            library.templatesLoading_.erase(key);
            library.templatesLoadingOrder_.pop_back();
        }
    } done{*this, key};
    const Reading reading(*this, display);
    ContentDetail::FileReader reader(display, types_, *this);
    reader.SetCollecting(collect_);
    SceneObject& root = reader.ReadTemplate(json, templates_);
    templateRoots_.emplace(key, &root);
    if (!reader.Ids().empty()) templateIds_.emplace(key, reader.Ids());
    return {&root, {}};
}

const ContentLibrary::IdMap& ContentLibrary::TemplateIds(std::string_view name) const {
    static const IdMap none;
    const auto it = templateIds_.find(std::string(name));
    return it == templateIds_.end() ? none : it->second;
}

bool ContentLibrary::IsReadingTemplate(std::string_view name) const { return templatesLoading_.count(name) > 0; }

std::string ContentLibrary::ReadingChain(std::string_view closingName) const {
    std::string chain;
    auto it = std::find(templatesLoadingOrder_.begin(), templatesLoadingOrder_.end(), closingName);
    for (; it != templatesLoadingOrder_.end(); ++it) chain += *it + " -> ";
    return chain + std::string(closingName);
}

SceneObject& ContentLibrary::LoadTemplate(std::string_view name) {
    const TemplateLookup found = LookUpTemplate(name);
    // FileReader recognises a missing template by this exact wording together with the empty JSON
    // path. Change the text here and in both of its checks together.
    if (!found.root) throw ContentError(found.missingFile, "", "a template file");
    return *found.root;
}

void ContentLibrary::ReadScene(const Json& json, const std::string& displayName, Scene& scene) {
    ContentDetail::FileReader reader(displayName, types_, *this);
    reader.SetCollecting(collect_);
    reader.ReadScene(json, scene);
}

SceneObject& ContentLibrary::ReadTemplate(const Json& json, const std::string& displayName, Scene& store) {
    ContentDetail::FileReader reader(displayName, types_, *this);
    reader.SetCollecting(collect_);
    return reader.ReadTemplate(json, store);
}

std::unique_ptr<Object> ContentLibrary::ReadAsset(const Json& json, const std::string& displayName, const TypeInfo& type) {
    ContentDetail::FileReader reader(displayName, types_, *this);
    reader.SetCollecting(collect_);
    return reader.ReadAsset(json, type);
}

// For callers that can go on without the template. FileReader calls LoadTemplate instead, so that
// a broken template stops the file that names it.
SceneObject* ContentLibrary::FindTemplate(std::string_view name) {
    try {
        return &LoadTemplate(name);
    } catch (const std::exception& error) {
        ++brokenFiles_;
        Log::Error(error.what());
        return nullptr;
    }
}

Object* ContentLibrary::FindAsset(const std::type_info& type, std::string_view name) {
    const std::string key(name);
    if (type == typeid(SceneObject)) return FindTemplate(name);
    if (IsContentName(key)) NoteUse(type, key, Display(root_ / "resources" / (key + ".json")));
    if (auto it = assets_.find(key); it != assets_.end()) return typeid(*it->second) == type ? it->second.get() : nullptr;
    if (!IsContentName(key)) {
        if (reportedMissing_.insert(key).second)
            Log::Error("The asset name '" + key + "' is not " + kContentNameRule + ".");
        return nullptr;
    }
    const auto file = root_ / "resources" / (key + ".json");
    if (!std::filesystem::is_regular_file(file)) {
        // Callers retry on every access; one line per asset is enough to find the cause.
        if (reportedMissing_.insert(key).second)
            Log::Error("The asset '" + key + "' is missing: no file " + Display(file) + ".");
        return nullptr;
    }
    try {
        return LoadAsset(type, key, file);
    } catch (const std::exception& error) {
        if (reportedMissing_.insert(key).second) {
            ++brokenFiles_;
            Log::Error(error.what());
        }
        return nullptr;
    }
}

Object* ContentLibrary::LoadAsset(const std::type_info& type, const std::string& name, const std::filesystem::path& file) {
    const std::string display = Display(file);
    const Json json = ReadJson(file, display);
    const Reading reading(*this, display);
    const TypeInfo* info = types_.Find(type);
    if (!info || info->kind != TypeInfo::Kind::Asset) throw Error("The asset type " + FullTypeName(type) + " is not registered.");
    std::unique_ptr<Object> asset = ReadAsset(json, display, *info);
    if (auto* named = dynamic_cast<Asset*>(asset.get())) {
        named->SetName(name);
        named->Prepare(background_);
    }
    Object* raw = asset.get();
    assets_[name] = std::move(asset);
    return raw;
}

}  // namespace Engine
