#include "engine/core/TypeRegistry.h"
#include "velkin/AI/Beast.h"
#include "velkin/AI/BeastHunter.h"
#include "velkin/AI/GathererStateLabel.h"
#include "velkin/AI/StockPileGoal.h"
#include "velkin/AI/EnemyDetector.h"
#include "velkin/AI/GatherableResource.h"
#include "velkin/AI/GatheredText.h"
#include "velkin/AI/Gatherer.h"
#include "velkin/AI/GeneralAISettings.h"
#include "velkin/AI/LookAtCamera.h"
#include "velkin/AI/SampleAI.h"
#include "velkin/AI/StockPile.h"
#include "velkin/AI/WoodDropper.h"
#include "velkin/FrameworkTypes.h"

namespace Velkin {

void RegisterAITypes(Engine::TypeRegistry& types) {
    types.Register<::AI::GeneralAISettings>();
    types.Register<SampleAI>();
    types.Register<Gatherer>();
    types.Register<GatherableResource>();
    types.Register<StockPile>();
    types.Register<EnemyDetector>();
    types.Register<Beast>();
    types.Register<WoodDropper>();
    types.Register<GatheredText>();
    types.Register<LookAtCamera>();
    types.Register<AI::BeastHunter>();
    types.Register<AI::GathererStateLabel>();
    types.Register<AI::StockPileGoal>();
}

}  // namespace Velkin
