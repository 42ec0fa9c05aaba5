/*
 * Declares a component that writes the level number into a text label assigned in content.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Utilities/SmartScript.h"

// The level-number banner at the street's entrance.
class LevelEnter : public Velkin::Utilities::SmartScript {
public:
    // May be empty; then no text is written.
    Engine::Ref<Engine::CanvasText> _currentLevelTxt;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};
