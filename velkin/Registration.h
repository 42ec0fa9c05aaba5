#pragma once

namespace Engine {
class TypeRegistry;
}

namespace Velkin {

// Registers every component and settings class of the framework and the game, so content
// files can name them.
void RegisterTypes(Engine::TypeRegistry& types);

}  // namespace Velkin
