#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

// A soft dark spot on the ground under a character, drawn only while the scene's sun
// shadows are off (a cheap stand-in that still seats the character on the street). The
// spot stays at the height the object had when it was enabled, and fades and shrinks as
// the object rises above it (a leap).
class BlobShadow : public Component {
public:
    float radius = 0.45f;
    float opacity = 0.45f;

    static void Describe(TypeBuilder& type);

    float GroundHeight() const { return groundHeight_; }

protected:
    void OnEnabled() override;

private:
    float groundHeight_ = 0.0f;
};

}  // namespace Engine
