#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "velkin/UI/ButtonListener.h"

namespace Velkin::UI {

// A button that answers a press with a sound: the audio source on the same object plays
// on each click of the DButton beside it.
class ButtonSound : public ButtonListener {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnStart() override;
    void OnClick() override;

private:
    Engine::Ref<Engine::AudioSource> _source;
};

}  // namespace Velkin::UI
