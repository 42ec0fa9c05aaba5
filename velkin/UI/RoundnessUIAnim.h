#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/CanvasImage.h"
#include "velkin/UI/UIAnim.h"

namespace Velkin::UI {

// Rounds the corners of images while pressed. All four corners follow one value, and the
// way back goes to the first image's first corner as it was at creation.
class RoundnessUIAnim : public UIAnim {
public:
    float to = 12;
    std::vector<Engine::Ref<Engine::CanvasImage>> targets;
    glm::vec4 originalRadius{0.0f};

    static void Describe(Engine::TypeBuilder& type);

protected:
    void OnCreated() override;
    void Positive() override;
    void Negative() override;

private:
    void AnimateAll(float radius) const;
};

}  // namespace Velkin::UI
