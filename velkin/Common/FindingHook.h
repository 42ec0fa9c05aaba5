#pragma once

#include "velkin/Common/TransformHook.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Common {

// A TransformHook that, at start, follows the first T found in the scene, keeping the
// offset it has to it at that moment. The game's rider follower is
//   class PlayerHook : public Common::FindingHook<Player> {};
template <class T>
class FindingHook : public Common::TransformHook {
protected:
    void OnStart() override {
        TransformHook::OnStart();
        if (T* found = Utilities::Lookups::Find<T>()) SetTarget(&found->GetTransform());
    }
};

}  // namespace Velkin::Common
