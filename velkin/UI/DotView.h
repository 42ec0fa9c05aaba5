#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Common/TrackableValue.h"
#include "velkin/UI/Dot.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::UI {

// A row of dots showing a small count: the first `count` dots filled, the rest empty.
class DotView : public Utilities::SmartScript {
public:
    std::vector<Engine::Ref<Dot>> _dots;  // taken at each enabling, in hierarchy order

    // The count shown; it must outlive the view's enabled time.
    virtual Common::TrackableValue<int>& Trackable() = 0;

    void Redraw(int count);

    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Common::TrackableValue<int>* _bound = nullptr;
    Common::Event<int>::Handle _subscription = 0;
};

}  // namespace Velkin::UI
