#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Engine {

class Object;
class Scene;
class SceneObject;

// Where scenes, templates and named assets come from (the content folder). The content
// module implements it; the runtime only asks.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // The build list: the boot scene first, then the level scenes.
    virtual const std::vector<std::string>& SceneNames() const = 0;
    // A fully assembled, not yet live scene; throws ContentError for a bad file.
    [[nodiscard]] virtual std::unique_ptr<Scene> LoadScene(std::string_view name) = 0;
    // The root of a loaded template, or null (with an error-log line) when it is missing
    // or broken.
    [[nodiscard]] virtual SceneObject* FindTemplate(std::string_view name) = 0;
    // A named asset of the given type (a settings asset), or null when there is none.
    [[nodiscard]] virtual Object* FindAsset(const std::type_info& type, std::string_view name) = 0;
};

}  // namespace Engine
