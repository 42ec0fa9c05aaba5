#include "velkin/Gameplay/CosmeticPaint.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Stores.h"
#include "velkin/Gameplay/ShopRecord.h"

namespace Velkin::Gameplay {

void CosmeticPaint::Describe(Engine::TypeBuilder& type) {
    type.Field("_category", &CosmeticPaint::_category)
        .Field("_main", &CosmeticPaint::_main)
        .Field("_accent", &CosmeticPaint::_accent);
}

void CosmeticPaint::OnStart() {
    auto* stores = Engine::Runtime::Current().FindService<Engine::Stores>();
    if (!stores) return;
    const ShopRecord record(*stores);
    // The plain look needs no catalog: most papers thrown never read it.
    if (record.EquippedBit(_category) < 0) return;
    const ShopCatalog* catalog = ShopCatalog::Instance();
    if (!catalog) return;
    if (const ShopItem* worn = record.Equipped(_category, *catalog)) Paint(worn);
}

void CosmeticPaint::Paint(const ShopItem* item) {
    auto* renderer = GetSceneObject().GetComponent<Engine::MeshRenderer>();
    if (!renderer) return;
    const bool single = renderer->parts.empty();
    const std::size_t count = single ? 1 : renderer->parts.size();
    const auto colorOf = [&](std::size_t i) -> Engine::Color& { return single ? renderer->mesh.color : renderer->parts[i].color; };
    if (!_kept) {
        for (std::size_t i = 0; i < count; ++i) _authored.push_back(colorOf(i));
        _kept = true;
    }
    for (std::size_t i = 0; i < count; ++i) colorOf(i) = _authored[i];
    if (item) {
        for (const int index : _main)
            if (index >= 0 && static_cast<std::size_t>(index) < count) colorOf(static_cast<std::size_t>(index)) = item->color;
        for (const int index : _accent)
            if (index >= 0 && static_cast<std::size_t>(index) < count) colorOf(static_cast<std::size_t>(index)) = item->accent;
    }
    renderer->MeshChanged();
}

}  // namespace Velkin::Gameplay
