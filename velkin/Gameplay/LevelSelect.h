#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/DotView.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// The level select's row of dots: one filled per level passed.
class PassedLevelsDotView : public UI::DotView {
public:
    static void Describe(Engine::TypeBuilder&) {}

    Common::TrackableValue<int>& Trackable() override;

private:
    // Stands in when the scene has no progression record, so the row shows none passed.
    Common::TrackableValue<int> _none{0};
};

// A level card of the level select (beside its LoadLevelOnClick): a level beyond the
// first not yet passed is locked, its button greyed and deaf.
class LevelCardLock : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}

    // Whether level `number` may be played after `passedLevels` wins.
    static bool IsUnlocked(int number, int passedLevels) { return number <= passedLevels + 1; }

protected:
    void OnEnabled() override;
};

}  // namespace Velkin::Gameplay
