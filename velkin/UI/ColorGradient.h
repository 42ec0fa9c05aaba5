#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::UI {

// Colours at fractions 0..1, blended linearly between neighbouring keys and held beyond
// the first and the last. No keys reads white.
struct ColorGradient {
    struct Key {
        float time = 0;
        Engine::Color color;

        static void Describe(Engine::StructFields<Key>& fields);
    };

    std::vector<Key> keys;  // in ascending time

    Engine::Color Evaluate(float t) const;

    static void Describe(Engine::StructFields<ColorGradient>& fields);
};

}  // namespace Velkin::UI
