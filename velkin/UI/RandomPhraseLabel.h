#pragma once

#include <string>
#include <vector>

#include "engine/core/TypeBuilderFwd.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::UI {

// Shows one of its phrases, drawn at start, on the text label of its own object. Screen
// and world-space labels are the same canvas text here, so each one on the object gets
// its own draw.
class RandomPhraseLabel : public Utilities::SmartScript {
public:
    std::vector<std::string> _phrases;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnStart() override;
};

}  // namespace Velkin::UI
