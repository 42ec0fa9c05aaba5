#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Core/GameStateMachineUser.h"

// Level designers' switches between virtual cameras: each sets the priority of the virtual
// camera on its own object, which hands it the view when that beats the live camera's.

// Raises (or lowers) its camera when the level starts running.
class SetCameraPriorityOnGameRun : public Velkin::Core::GameStateMachineUser {
public:
    int _priority = 0;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnGameRun() override;
};

// The same when the level is won.
class SetCameraPriorityOnGameWin : public Velkin::Core::GameStateMachineUser {
public:
    int _priority = 0;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnGameWin() override;
};

// The same `_after` seconds of game time after its start, once.
class SetCameraPriorityAfter : public Engine::Component {
public:
    int _priority = 0;
    float _after = 0.0f;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};
