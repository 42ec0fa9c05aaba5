/*
 * Collects the dots and subscribes on enabling, then draws the present value itself instead of
 * waiting for a change.
 */
#include "velkin/UI/DotView.h"

namespace Velkin::UI {

void DotView::OnEnabled() {
    _dots.clear();
    for (Dot* dot : ChildrenGets<Dot>()) _dots.emplace_back(dot);
    _bound = &Trackable();
    _subscription = _bound->Changed.Add([this](int count) { Redraw(count); }, this);
    Redraw(_bound->Value());
}

void DotView::OnDisabled() {
    // The handle belongs to the value subscribed to, so removal uses the kept pointer and does not
    // ask Trackable() again.
    if (_bound) _bound->Changed.Remove(_subscription);
    _bound = nullptr;
}

void DotView::Redraw(int count) {
    for (const auto& dot : _dots)
        if (Dot* d = dot.Get()) d->SetIsFilled(false);
    int filled = 0;
    for (const auto& dot : _dots) {
        if (filled >= count) break;
        if (Dot* d = dot.Get()) d->SetIsFilled(true);
        ++filled;
    }
}

}  // namespace Velkin::UI
