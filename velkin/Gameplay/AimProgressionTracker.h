#pragma once

#include <memory>
#include <vector>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/ILazy.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// What the tracker remembers of one target. It outlives the target, whose object is
// removed the moment it is hit, so a picked target keeps counting as hit.
struct AimRecord {
    bool isHit = false;
};

}  // namespace Velkin::Gameplay

namespace Velkin {

class Aim;

// The scene's count of targets and of those already hit; found, or created, through the
// lazy lookup. Only ever grows.
class AimProgressionTracker : public Utilities::SmartScript, public Utilities::ILazy {
public:
    void Register(Aim& newAim);

    int ExistingAims() const { return static_cast<int>(_aims.size()); }
    int HitAims() const;

    static void Describe(Engine::TypeBuilder&) {}

private:
    std::vector<std::shared_ptr<const Gameplay::AimRecord>> _aims;
};

}  // namespace Velkin
