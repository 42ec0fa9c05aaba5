#include "velkin/Gameplay/CaughtBySubtitle.h"

#include "engine/core/TypeRegistry.h"
#include "velkin/Gameplay/Dog.h"
#include "velkin/Gameplay/Enemy.h"

namespace Velkin::Gameplay {

std::string CaughtBySubtitle::Text(Catcher catcher) {
    switch (catcher) {
        case Catcher::Resident: return "A neighbour caught you";
        case Catcher::Dog: return "A dog caught you";
        case Catcher::Unknown: break;
    }
    return "You were caught";
}

void CaughtBySubtitle::OnEnabled() {
    Engine::CanvasText* label = _label.Get();
    if (!label) return;
    Catcher catcher = Catcher::Unknown;
    for (const Enemy* enemy : Finds<Enemy>()) {
        if (!enemy->HasConnected()) continue;
        catcher = dynamic_cast<const Gameplay::Dog*>(enemy) ? Catcher::Dog : Catcher::Resident;
        break;
    }
    label->SetText(Text(catcher));
}

void CaughtBySubtitle::Describe(Engine::TypeBuilder& type) { type.Field("_label", &CaughtBySubtitle::_label); }

}  // namespace Velkin::Gameplay
