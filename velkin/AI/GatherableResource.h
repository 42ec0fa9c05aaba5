#pragma once

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

// A pile of units that gatherers take one by one. It shrinks with what is left and
// switches its object off when empty.
class GatherableResource : public Velkin::Utilities::SmartScript {
public:
    int _totalAvailable = 20;

    bool IsDepleted() const { return _available <= 0; }
    int Available() const { return _available; }
    bool Take();
    // Sets the units left without resizing the pile.
    void SetAvailable(int amount) { _available = amount; }
    // Puts the pile on the nearest point of the navigation mesh within 5 units.
    void SnapToNavMesh();

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnEnabled() override { _available = _totalAvailable; }

private:
    void UpdateSize();

    int _available = 0;
};
