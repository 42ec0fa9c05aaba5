#include "velkin/UI/FPSLabel.h"

#include "engine/core/Runtime.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::UI {

std::string FPSLabel::GetText() {
    const float frame = Engine::Runtime::Current().GetTime().DeltaTime();
    // A frozen clock (time scale 0) has no rate to show.
    if (frame <= 0) return "0";
    return std::to_string(Utilities::DMath::Round(1.0f / frame));
}

}  // namespace Velkin::UI
