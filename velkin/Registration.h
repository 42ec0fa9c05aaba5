#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Velkin {

// Registers every component and settings class of the framework and the game, so content
// files can name them.
void RegisterTypes(Engine::TypeRegistry& types);

// Each area of the game registers its own classes; RegisterTypes calls them all.
void RegisterInputTypes(Engine::TypeRegistry& types);     // Utilities/InputTypes.cpp
void RegisterCameraTypes(Engine::TypeRegistry& types);    // Cameras/CameraTypes.cpp
void RegisterAudioTypes(Engine::TypeRegistry& types);     // Audio/AudioTypes.cpp
void RegisterButtonTypes(Engine::TypeRegistry& types);    // UI/ButtonTypes.cpp
void RegisterScreenTypes(Engine::TypeRegistry& types);    // UI/ScreenTypes.cpp
void RegisterRiderTypes(Engine::TypeRegistry& types);     // Gameplay/RiderTypes.cpp
void RegisterStreetTypes(Engine::TypeRegistry& types);    // Gameplay/StreetTypes.cpp
void RegisterEnemyTypes(Engine::TypeRegistry& types);     // Gameplay/EnemyTypes.cpp
void RegisterCollectableTypes(Engine::TypeRegistry& types);  // Gameplay/CollectableTypes.cpp
void RegisterStickyHandTypes(Engine::TypeRegistry& types);   // Gameplay/StickyHand.cpp
void RegisterAITypes(Engine::TypeRegistry& types);        // AI/AITypes.cpp

}  // namespace Velkin
