#pragma once

#include <vector>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Gameplay/GameplaySettings.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// Lays out the level's street when the level starts: the hand-authored preset of the level
// being played, or a random street whose length grows with the levels passed, then the
// finish part. Parts are placed one after another along the generator's local +Z.
class LevelGenerator : public Utilities::SmartScript {
public:
    static constexpr float PART_STEP = 40;    // world units between the starts of two parts
    static constexpr float START_POS_Z = 30;  // local Z of the first part

    void GenerateLevel();

    // The templates laid out for this level, finish part not included.
    const std::vector<TemplateRef>& Parts() const { return _parts; }

    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override { GenerateLevel(); }

private:
    std::vector<TemplateRef> ChooseParts(const LevelGeneratorSettings& settings, int level) const;
    void Place(const Engine::SceneObject& part, int slot);

    std::vector<TemplateRef> _parts;
};

}  // namespace Velkin::Gameplay
