#pragma once

#include "engine/core/Routine.h"

namespace Engine {
class MeshRenderer;
}
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/Lifetimer.h"

namespace Velkin::Common {

// A Lifetimer that also fades the UI graphic on its object to transparent, starting
// `startFadeoutTime` game seconds in and ending as its life does. An object without a UI
// graphic fades its mesh renderer's materials instead (a spent paper on the street). It
// needs one of the two and a lifetime longer than `startFadeoutTime`.
class FadeoutLifetimer : public Lifetimer {
public:
    float startFadeoutTime = 0.5f;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override { StartRoutine(FadeOut()); }

private:
    Engine::Routine FadeOut();
    void FadeMesh(Engine::MeshRenderer& mesh, float duration);
};

}  // namespace Velkin::Common
