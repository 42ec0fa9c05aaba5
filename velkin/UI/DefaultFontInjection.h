#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Velkin::UI {

// A flag kept for screens that opt out of a shared font; the canvas text already draws
// with the renderer's default font, so nothing acts on it yet.
class DefaultFontInjection : public Engine::Component {
public:
    bool _isOn = true;

    static void Describe(Engine::TypeBuilder& type);
};

}  // namespace Velkin::UI
