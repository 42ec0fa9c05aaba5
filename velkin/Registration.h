#pragma once

namespace Engine {
class Runtime;
class TypeRegistry;
}  // namespace Engine

namespace Velkin {

// Registers every component and settings class of the framework and the game, so content
// files can name them.
void RegisterTypes(Engine::TypeRegistry& types);
// Installs the game's answers to the framework (Utilities/GameHooks.h) as a service of
// `runtime`; a runtime that runs the game's scenes needs them, one that only reads content
// does not. Installing twice keeps the first.
void InstallGameHooks(Engine::Runtime& runtime);
// Both, for a runtime of its own (tests, tools).
void InstallGame(Engine::Runtime& runtime);

// Each area of the game registers its own classes; RegisterTypes calls them all.
void RegisterRiderTypes(Engine::TypeRegistry& types);     // Gameplay/RiderTypes.cpp
void RegisterStreetTypes(Engine::TypeRegistry& types);    // Gameplay/StreetTypes.cpp
void RegisterEnemyTypes(Engine::TypeRegistry& types);     // Gameplay/EnemyTypes.cpp
void RegisterCollectableTypes(Engine::TypeRegistry& types);  // Gameplay/CollectableTypes.cpp
void RegisterStickyHandTypes(Engine::TypeRegistry& types);   // Gameplay/StickyHand.cpp
void RegisterHudTypes(Engine::TypeRegistry& types);       // Gameplay/HudTypes.cpp
void RegisterMenuTypes(Engine::TypeRegistry& types);      // Gameplay/MenuTypes.cpp

}  // namespace Velkin
