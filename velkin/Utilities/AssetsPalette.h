#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utils/SingletonData.h"

namespace Velkin::Tools {

// Favourite project assets for the editor tooling; nothing in the running game reads it.
// The favourites are named, not held: a reference of no particular asset class cannot be
// resolved by the content library (it finds assets by class and name), and loading them
// would cost the game for a list only tools look at.
class AssetsPalette : public Utilities::SingletonData<AssetsPalette> {
public:
    std::vector<std::string> _favourites;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::Tools
