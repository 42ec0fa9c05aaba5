#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/render/MaterialAsset.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin {

// Gives the mesh renderer on its object a random one of `_materials` at start; the F key
// draws again (a designer's preview aid while playing).
class RandomMaterialApplier : public Utilities::SmartScript {
public:
    std::vector<Engine::Ref<Engine::MaterialAsset>> _materials;

    void Apply();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override { Apply(); }
    void OnUpdate() override;
};

}  // namespace Velkin
