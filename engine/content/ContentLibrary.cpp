#include "engine/content/ContentLibrary.h"

#include <fstream>
#include <sstream>

#include "engine/content/FileReader.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

ContentLibrary::ContentLibrary(std::filesystem::path root, const TypeRegistry& types) : root_(std::move(root)), types_(types) {
    const auto file = root_ / "build.json";
    const std::string display = Display(file);
    const Json build = ReadJson(file, display);
    FileReader reader(display, types_, *this);
    if (!build.is_object() || !build.contains("scenes")) reader.Fail("an object with \"scenes\": [names], boot scene first");
    LoadContext::Step step(reader, "scenes");
    const Json& scenes = build["scenes"];
    if (!scenes.is_array() || scenes.empty()) reader.Fail("a non-empty array of scene names, boot scene first");
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        LoadContext::Step item(reader, i);
        if (!scenes[i].is_string()) reader.Fail("a scene name");
        std::string name = scenes[i].get<std::string>();
        if (!std::filesystem::is_regular_file(root_ / "scenes" / (name + ".json")))
            reader.Fail("a scene with a file " + Display(root_ / "scenes" / (name + ".json")));
        sceneNames_.push_back(std::move(name));
    }
}

ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::Display(const std::filesystem::path& file) const { return file.lexically_normal().string(); }

Json ContentLibrary::ReadJson(const std::filesystem::path& file, const std::string& displayName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(displayName, "", "a readable file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& error) {
        // Turn the byte offset into a line and column people can find.
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < error.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw ContentError(displayName, "", "valid JSON (syntax error at line " + std::to_string(line) + ", column " +
                                                std::to_string(column) + ")");
    }
}

std::unique_ptr<Scene> ContentLibrary::LoadScene(std::string_view name) {
    const auto file = root_ / "scenes" / (std::string(name) + ".json");
    const std::string display = Display(file);
    const Json json = ReadJson(file, display);
    auto scene = std::make_unique<Scene>(std::string(name), display);
    FileReader reader(display, types_, *this);
    reader.ReadScene(json, *scene);
    return scene;
}

SceneObject& ContentLibrary::LoadTemplate(std::string_view name) {
    const std::string key(name);
    if (auto it = templateRoots_.find(key); it != templateRoots_.end()) return *it->second;
    const auto file = root_ / "templates" / (key + ".json");
    const std::string display = Display(file);
    if (templatesLoading_.count(key)) throw ContentError(display, "", "a template that does not contain itself");
    if (!std::filesystem::is_regular_file(file)) throw ContentError(display, "", "a template file");
    const Json json = ReadJson(file, display);
    templatesLoading_.insert(key);
    struct Done {
        std::set<std::string, std::less<>>& loading;
        const std::string& key;
        ~Done() { loading.erase(key); }
    } done{templatesLoading_, key};
    FileReader reader(display, types_, *this);
    SceneObject& root = reader.ReadTemplate(json, templates_);
    templateRoots_.emplace(key, &root);
    return root;
}

SceneObject* ContentLibrary::FindTemplate(std::string_view name) {
    try {
        return &LoadTemplate(name);
    } catch (const std::exception& error) {
        Log::Error(error.what());
        return nullptr;
    }
}

Object* ContentLibrary::FindAsset(const std::type_info& type, std::string_view name) {
    const std::string key(name);
    if (type == typeid(SceneObject)) return FindTemplate(name);
    if (auto it = assets_.find(key); it != assets_.end()) return typeid(*it->second) == type ? it->second.get() : nullptr;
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
        if (reportedMissing_.insert(key).second) Log::Error(error.what());
        return nullptr;
    }
}

Object* ContentLibrary::LoadAsset(const std::type_info& type, const std::string& name, const std::filesystem::path& file) {
    const std::string display = Display(file);
    const Json json = ReadJson(file, display);
    FileReader reader(display, types_, *this);
    const TypeInfo* info = types_.Find(type);
    if (!info || info->kind != TypeInfo::Kind::Asset) throw Error("The asset type " + FullTypeName(type) + " is not registered.");
    std::unique_ptr<Object> asset = reader.ReadAsset(json, *info);
    if (auto* named = dynamic_cast<Asset*>(asset.get())) named->SetName(name);
    Object* raw = asset.get();
    assets_[name] = std::move(asset);
    return raw;
}

}  // namespace Engine
