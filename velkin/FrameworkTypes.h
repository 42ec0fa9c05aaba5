#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Velkin {

// Registers every component and settings class of the framework, so content files can
// name them. A game registers its own on top (the paper route: Velkin::RegisterTypes).
void RegisterFrameworkTypes(Engine::TypeRegistry& types);

// Each area of the framework registers its own classes; RegisterFrameworkTypes calls them all.
void RegisterInputTypes(Engine::TypeRegistry& types);     // Utilities/InputTypes.cpp
void RegisterCameraTypes(Engine::TypeRegistry& types);    // Cameras/CameraTypes.cpp
void RegisterAudioTypes(Engine::TypeRegistry& types);     // Audio/AudioTypes.cpp
void RegisterButtonTypes(Engine::TypeRegistry& types);    // UI/ButtonTypes.cpp
void RegisterScreenTypes(Engine::TypeRegistry& types);    // UI/ScreenTypes.cpp
void RegisterAITypes(Engine::TypeRegistry& types);        // AI/AITypes.cpp

}  // namespace Velkin
