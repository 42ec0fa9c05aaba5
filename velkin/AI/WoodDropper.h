#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/AI/GatherableResource.h"
#include "velkin/Utilities/SmartScript.h"

// Turns a dropped load into a new pile on the ground (one per scene).
class WoodDropper : public Velkin::Utilities::SmartScript {
public:
    Engine::Ref<GatherableResource> _prefab;

    // The new pile, or null without a template.
    GatherableResource* Drop(int gathered, const glm::vec3& position);

    static void Describe(Engine::TypeBuilder& type);
};
