#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/BackgroundWork.h"
#include "engine/core/ContentSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Serialization.h"

namespace Engine {

class TypeRegistry;
struct TypeInfo;

// The content folder:
//   build.json            {"scenes": ["Boot", "Level_1", ...]}  boot scene first
//   scenes/<Name>.json    {"objects": [ object, ... ]}
//   templates/<Name>.json one object (the template's root)
//   resources/<Name>.json a named asset: {"type": "CoreSettings", field: value, ...}
// An object is {"name", "id", "active", "layer", "position", "rotation", "scale",
// "components": [{"type", "id", "enabled", field: value, ...}], "children": [...]} or,
// to place a template, {"template": "House", ...the same keys, applied on top}.
// A template file's root may instead start from another template, its base:
// {"base": "StreetPart", "remove": [child...], "override": {child: {key: value, ...}},
// ...the same keys, applied on top}, where a child of the base is named by its id or name.
// Templates and assets are read on first use and kept.
class ContentLibrary final : public ContentSource {
public:
    // Reads build.json; throws ContentError when it is missing or malformed.
    ContentLibrary(std::filesystem::path root, const TypeRegistry& types);
    ~ContentLibrary() override;

    const std::filesystem::path& Root() const { return root_; }

    const std::vector<std::string>& SceneNames() const override { return sceneNames_; }
    [[nodiscard]] std::unique_ptr<Scene> LoadScene(std::string_view name) override;
    [[nodiscard]] SceneObject* FindTemplate(std::string_view name) override;
    [[nodiscard]] Object* FindAsset(const std::type_info& type, std::string_view name) override;

    // Templates and assets whose files exist but could not be used (each was reported with
    // its line when first asked for): a run without a window cannot go on without them.
    int BrokenFiles() const { return brokenFiles_; }

    // A template asked for by name. Only a template without a file comes back empty: the
    // one who named it decides what that costs. A file that is there but cannot be used
    // (and a name outside the folder, or a template inside itself) throws ContentError.
    struct TemplateLookup {
        SceneObject* root = nullptr;  // null: there is no file for it
        std::string missingFile;      // then: the file looked for, as error lines show it
    };
    [[nodiscard]] TemplateLookup LookUpTemplate(std::string_view name);

    // As FindTemplate, but a missing or broken template throws ContentError.
    [[nodiscard]] SceneObject& LoadTemplate(std::string_view name);

    // The ids a template's file gave its objects and components (those of its base
    // included), each pointing into the kept template: a template built on it names the
    // base's children by them. Empty for a template not read yet.
    using IdMap = std::unordered_map<std::string, Object*>;
    [[nodiscard]] const IdMap& TemplateIds(std::string_view name) const;
    // Whether the template `name` is being read, so that naming it as a base now would
    // close a cycle of bases; the chain of them, as "A -> B -> A".
    [[nodiscard]] bool IsReadingTemplate(std::string_view name) const;
    [[nodiscard]] std::string ReadingChain(std::string_view closingName) const;

    // Reading content that is not one of this folder's files (a file checked on its own,
    // generated text) as if it were: the templates and assets it names are this folder's,
    // and `displayName` stands for the file in error lines. Each throws ContentError. What
    // is read belongs to the caller; only the templates and assets it named are kept.
    void ReadScene(const Json& json, const std::string& displayName, Scene& scene);
    [[nodiscard]] SceneObject& ReadTemplate(const Json& json, const std::string& displayName, Scene& store);
    [[nodiscard]] std::unique_ptr<Object> ReadAsset(const Json& json, const std::string& displayName, const TypeInfo& type);

    // The files the scene `name` was read from and every file it depends on: the templates
    // and assets its file names, and theirs, and those the running game asked for by name
    // (settings, pools), as error lines show them. A file that was looked for but is not
    // there counts too: saving it changes what the scene gets.
    [[nodiscard]] std::set<std::string> FilesUsedBy(std::string_view scene) const;
    // What the running game asked for by name, outside the reading of a file.
    struct Lookup {
        const std::type_info* type;  // typeid(SceneObject) for a template
        std::string name;
    };
    const std::vector<Lookup>& RuntimeLookups() const { return runtimeLookups_; }

    // Reading for `check`: a problem in a file is logged as an error line and reading goes
    // on, so one pass finds every problem instead of the first of each file. What is read
    // so is only for looking at, never for playing.
    void SetCollecting(bool collect) { collect_ = collect; }

    // Whether `name` can name a scene, template or asset: a plain file name, so that no
    // name reaches outside the content folder (no '/', '\\', NUL or leading '.').
    [[nodiscard]] static bool IsContentName(std::string_view name);
    static constexpr const char* kContentNameRule = "a plain name (no '/', '\\', NUL or leading '.')";

    // Reads and parses a JSON file; throws ContentError naming the file.
    [[nodiscard]] static Json ReadJson(const std::filesystem::path& file, const std::string& displayName);

private:
    std::string Display(const std::filesystem::path& file) const;
    Object* LoadAsset(const std::type_info& type, const std::string& name, const std::filesystem::path& file);

    std::filesystem::path root_;
    const TypeRegistry& types_;
    std::vector<std::string> sceneNames_;
    Scene templates_{"Templates"};  // never live: template components never run
    std::unordered_map<std::string, SceneObject*> templateRoots_;
    std::set<std::string, std::less<>> templatesLoading_;
    std::vector<std::string> templatesLoadingOrder_;  // the same names, outermost first
    std::unordered_map<std::string, IdMap> templateIds_;
    std::unordered_map<std::string, std::unique_ptr<Object>> assets_;
    std::set<std::string, std::less<>> reportedMissing_;
    int brokenFiles_ = 0;
    // What the assets prepare ahead of use (Asset::Prepare). Its jobs share state with
    // their assets by shared_ptr, so the two may go in either order.
    BackgroundWork background_;
    bool collect_ = false;

    // Which file asked for which (FilesUsedBy): the files being read, innermost last, and
    // what each one, or the running game, looked up.
    void NoteUse(const std::type_info& type, std::string_view name, const std::string& file);
    class Reading;
    std::vector<std::string> reading_;
    std::unordered_map<std::string, std::set<std::string>> uses_;
    std::set<std::string> runtimeUses_;
    std::vector<Lookup> runtimeLookups_;
};

}  // namespace Engine
