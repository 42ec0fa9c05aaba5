#include "engine/core/TypeRegistry.h"
#include "velkin/FrameworkTypes.h"
#include "velkin/UI/CanvasChild.h"
#include "velkin/UI/DefaultFontInjection.h"
#include "velkin/UI/Dot.h"
#include "velkin/UI/FPSLabel.h"
#include "velkin/UI/FastConfettiMaker.h"
#include "velkin/UI/FlyingUIMarks.h"
#include "velkin/UI/FlyingUISpawner.h"
#include "velkin/UI/GameFinishWindowsSwitcher.h"
#include "velkin/UI/KeepClearOfLabels.h"
#include "velkin/UI/LevelLabel.h"
#include "velkin/UI/MoneyLabel.h"
#include "velkin/UI/RandomPhraseLabel.h"
#include "velkin/UI/SafeAreaTopInset.h"
#include "velkin/UI/SafeZoneOffsetY.h"
#include "velkin/UI/Tutorial.h"
#include "velkin/UI/UISettings.h"

namespace Velkin {

void RegisterScreenTypes(Engine::TypeRegistry& types) {
    // Labels, bars and indicators. The abstract bases (LabelBase, TrackableValueUI,
    // FillBarBase, DotView) are placed only through their subclasses.
    types.Register<UI::LevelLabel>();
    types.Register<UI::FPSLabel>();
    types.Register<UI::MoneyLabel>();
    types.Register<UI::RandomPhraseLabel>();
    types.Register<UI::Dot>();
    types.Register<UI::KeepClearOfLabels>();

    // Flying reward icons.
    types.Register<FlyingUISpawner>();
    types.Register<UI::FlyingUITarget>();
    types.Register<UI::MoneyBarMark>();
    types.Register<UI::MainCanvasMark>();

    // Screen helpers.
    types.Register<UI::UISettings>();
    types.Register<UI::GameFinishWindowsSwitcher>();
    types.Register<UI::Tutorial>();
    types.Register<UI::CanvasChild>();
    types.Register<UI::DefaultFontInjection>();
    types.Register<SafeZoneOffsetY>();
    types.Register<UI::SafeAreaTopInset>();
    types.Register<FastConfettiMaker>();
}

}  // namespace Velkin
