#pragma once

// The generic trigger and follower behaviours bound to the rider.

#include "velkin/Common/DoActionOnEnter.h"
#include "velkin/Common/FindingHook.h"
#include "velkin/Common/SetActivityOnEnter.h"
#include "velkin/Gameplay/Player.h"

namespace Velkin {

class DoActionOnPlayerEnter : public DoActionOnEnter<Player> {};
class SetActivityOnPlayerEnter : public SetActivityOnEnter<Player> {};
class PlayerHook : public Common::FindingHook<Player> {};

}  // namespace Velkin
