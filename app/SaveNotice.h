#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Service.h"
#include "engine/ui/CanvasText.h"

namespace Engine {
class Runtime;
class Stores;
}  // namespace Engine

namespace PaperRoute {

// A banner along the top of the screen while the game's progress cannot be saved (another
// program holds the store, the disk is full): the player knows a win is not kept yet. It
// goes once the record lands. Its objects live in the scene kept across loads.
class SaveNotice final : public Engine::Service {
public:
    static constexpr const char* kObjectName = "Save Notice";
    static constexpr const char* kText = "Progress cannot be saved right now; retrying";

    SaveNotice(Engine::Runtime& runtime, const Engine::Stores& stores) : runtime_(runtime), stores_(stores) {}

    void OnLateUpdate() override;
    bool Visible() const;

private:
    void Build();

    Engine::Runtime& runtime_;
    const Engine::Stores& stores_;
    Engine::Ref<Engine::SceneObject> root_;
};

}  // namespace PaperRoute
