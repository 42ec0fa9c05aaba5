/*
 * Writes a fixed prefix plus the text a subclass computes to the label, as often as the subclass's
 * rates ask.
 */
#include "velkin/UI/LabelBase.h"

#include "engine/core/TypeRegistry.h"

namespace Velkin::UI {

void LabelBase::Redraw() {
    std::string text = _preText + GetText();
    if (Engine::CanvasText* label = _label.Get()) label->SetText(std::move(text));
}

void LabelBase::OnStart() {
    Redraw();
    // The repeat names its method by string, so the string must match the name registered in
    // Describe.
    if (UpdateRate() > 0) InvokeRepeating("Redraw", StartRate(), UpdateRate());
}

void LabelBase::OnUpdate() {
    if (UpdateRate() < 0) Redraw();
}

void LabelBase::Describe(Engine::TypeBuilder& type) {
    type.Field("_label", &LabelBase::_label)
        .Field("_preText", &LabelBase::_preText)
        .Method("Redraw", &LabelBase::Redraw);
}

}  // namespace Velkin::UI
