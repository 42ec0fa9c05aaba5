#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "velkin/Utilities/SingletonData.h"

namespace Velkin::Tools {

// Favourite project assets for the editor tooling; nothing in the running game reads it.
class AssetsPalette : public Utilities::SingletonData<AssetsPalette> {
public:
    std::vector<Engine::Ref<Engine::Asset>> _favourites;

    static void Describe(Engine::TypeBuilder& type) { type.Field("_favourites", &AssetsPalette::_favourites); }
};

}  // namespace Velkin::Tools
