/*
 * Gives a random phrase to each canvas text found at start; later changes to _phrases do not show.
 */
#include "velkin/UI/RandomPhraseLabel.h"

#include "engine/core/Error.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Utilities/EnumerableSugar.h"

namespace Velkin::UI {

void RandomPhraseLabel::OnStart() {
    const std::vector<Engine::CanvasText*> labels = Gets<Engine::CanvasText>();
    // An object without a canvas text counts as a setup mistake and throws here.
    if (labels.empty()) throw Engine::Error("text wanted to have default font");
    for (Engine::CanvasText* label : labels) label->SetText(Utilities::EnumerableSugar::GetRandomElement(_phrases));
}

void RandomPhraseLabel::Describe(Engine::TypeBuilder& type) { type.Field("_phrases", &RandomPhraseLabel::_phrases); }

}  // namespace Velkin::UI
