/*
 * Keeps one shared record per registered target and counts the hits by scanning them on request,
 * so no separate counter has to be kept in step.
 */
#include "velkin/Gameplay/AimProgressionTracker.h"

#include <algorithm>

#include "velkin/Gameplay/Aim.h"

namespace Velkin {

void AimProgressionTracker::Register(Aim& newAim) { _aims.push_back(newAim.Record()); }

int AimProgressionTracker::HitAims() const {
    return static_cast<int>(std::count_if(_aims.begin(), _aims.end(), [](const auto& aim) { return aim->isHit; }));
}

}  // namespace Velkin
