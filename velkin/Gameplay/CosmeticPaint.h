#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Gameplay/ShopCatalog.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// Paints the mesh renderer on its object with the worn item of its category: the listed
// parts take the item's colour, the accent parts its accent. Without a worn item the parts
// keep the colours they were authored with. Looks only: no size, collider or mass changes.
class CosmeticPaint : public Utilities::SmartScript {
public:
    ShopCategory _category = ShopCategory::Outfit;
    std::vector<int> _main;    // part indices of the renderer; a renderer of one mesh has part 0
    std::vector<int> _accent;

    static void Describe(Engine::TypeBuilder& type);

    // The item to show; null: the authored look. The shop's preview calls this for the
    // item on its card, worn or not.
    void Paint(const ShopItem* item);

protected:
    void OnStart() override;

private:
    std::vector<Engine::Color> _authored;  // every part's colour before the first paint
    bool _kept = false;
};

}  // namespace Velkin::Gameplay
