#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Gameplay/Finish.h"
#include "velkin/Gameplay/Player.h"
#include "velkin/UI/FillBarBase.h"

namespace Velkin::UI {

// The rider's way to the finish line as a fill. Streets start at world z 0 and run toward
// +Z, so the share is the rider's z over the finish line's.
class PlayerToFinishFillBar : public FillBarBase {
public:
    static void Describe(Engine::TypeBuilder& type) { FillBarBase::Describe(type); }

protected:
    void OnStart() override;
    float Calculate() override;

private:
    Engine::Ref<Player> _player;
    Engine::Ref<Finish> _finish;
};

}  // namespace Velkin::UI
