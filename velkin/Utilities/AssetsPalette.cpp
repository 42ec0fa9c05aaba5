/*
 * Exposes the list of favourite asset names as a single described field.
 */
#include "velkin/Utilities/AssetsPalette.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::Tools {

void AssetsPalette::Describe(Engine::TypeBuilder& type) { type.Field("_favourites", &AssetsPalette::_favourites); }

}  // namespace Velkin::Tools
