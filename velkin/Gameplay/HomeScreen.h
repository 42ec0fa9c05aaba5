#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/ButtonListener.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// The boot scene's choice between its menu and going straight into the level played last:
// a run that replays input, lets the built-in player play or names its scene (the launch
// settings say so) skips the menu, so tests and replays play exactly as before the menu
// existed. Decided when created, before anything of the scene starts.
class HomeScreen : public Utilities::SmartScript {
public:
    // The menu's canvas and its scenery. Left off for a straight start, so nothing of the
    // menu draws from the shared random generator before a seeded level.
    std::vector<Engine::Ref<Engine::SceneObject>> _menu;
    // Carries the LastLevelSceneLoader; inactive in content, switched on to go straight in.
    Engine::Ref<Engine::SceneObject> _straightIn;

    static void Describe(Engine::TypeBuilder& type);

    static bool SkipsMenus();

protected:
    void OnCreated() override;
};

// Shows some objects and hides others on a click: the menu's panels.
class ToggleObjectsOnClick : public UI::ButtonListener {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> _show;
    std::vector<Engine::Ref<Engine::SceneObject>> _hide;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnClick() override;
};

// Opens a scene by name through the scene's loader (the shop, back home).
class LoadSceneOnClick : public UI::ButtonListener {
public:
    std::string _sceneName;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnClick() override;
};

// Keeps its object (a developer's readout) only when the run was started with the debug
// overlay asked for.
class DebugOverlayOnly : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnCreated() override;
};

// The second half of a scene change: its object (a shade that fades away as it starts)
// stays only when another scene came before this one, so the program's first picture is
// the scene itself.
class SceneEnterFade : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnCreated() override;
};

}  // namespace Velkin::Gameplay
