#include "velkin/Gameplay/PlayerToFinishFillBar.h"

#include <algorithm>

namespace Velkin::UI {

void PlayerToFinishFillBar::OnStart() {
    _player = Engine::Ref<Player>(Find<Player>());
    _finish = Engine::Ref<Finish>(Find<Finish>());
}

float PlayerToFinishFillBar::Calculate() {
    // The finish line is laid out by the level generator at its own start, which may come
    // after this bar's; until it exists, look again each frame.
    if (_player.IsEmpty()) _player = Engine::Ref<Player>(Find<Player>());
    if (_finish.IsEmpty()) _finish = Engine::Ref<Finish>(Find<Finish>());
    const Player* player = _player.Get();
    const Finish* finish = _finish.Get();
    if (!player || !finish) return 0;
    const float finishZ = finish->GetTransform().Position().z;
    if (finishZ <= 0) return 1;
    return std::clamp(player->GetTransform().Position().z / finishZ, 0.0f, 1.0f);
}

}  // namespace Velkin::UI
