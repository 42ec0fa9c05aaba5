#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/UpdateTypeComponent.h"

namespace Velkin::Common {

// Makes its object follow another transform without being its child: on the chosen axes,
// keeping the offset measured when the target was set, optionally smoothed (critically
// damped, `followSmoothness` seconds) and copying the target's rotation. When the target
// is gone (or was never set) the follower removes itself, unless told not to.
class TransformHook : public UpdateTypeComponent {
public:
    Engine::Ref<Engine::Transform> target;
    bool hookRotation = true;
    bool deattachParentOnStart = true;
    bool useInitialSwift = true;
    bool destroyOnParentNull = true;
    glm::vec3 _followAxes{1, 1, 1};
    float followSmoothness = -1;
    bool _isEditor = false;

    bool HasTarget() const { return !target.IsEmpty(); }
    // Ignores null. Unparents the follower (keeping its world placement) when
    // `deattachParentOnStart`, and measures the kept offset when `useInitialSwift`;
    // otherwise the previous offset stays.
    void SetTarget(Engine::Transform* value);
    glm::vec3 InitialSwift() const { return _initialSwift; }
    void Hook();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
    void OnChosenUpdate() override { Hook(); }

private:
    glm::vec3 _initialSwift{0};
    glm::vec3 _followVelocity{0};
};

}  // namespace Velkin::Common
