/*
 * Detaches an object from its parent, then places it at that parent's position plus a fixed offset
 * on each update.
 */
#include "velkin/Common/RotationIgnorer.h"

namespace Velkin {

void RotationIgnorer::OnStart() {
    Engine::Transform& self = GetTransform();
    // Offset and parent must be read before SetParent, which clears the parent and makes the local
    // position a world one.
    _originalSwift = self.LocalPosition();
    _target = self.Parent();
    self.SetParent(nullptr, true);
}

void RotationIgnorer::OnUpdate() {
    if (Engine::Transform* followed = _target.Get()) GetTransform().SetPosition(followed->Position() + _originalSwift);
}

}  // namespace Velkin
