#include "engine/core/TypeRegistry.h"
#include "velkin/Audio/AudioData.h"
#include "velkin/Audio/AudioPlayer.h"
#include "velkin/Audio/CrossSceneAudio.h"
#include "velkin/Audio/MusicHandover.h"
#include "velkin/Audio/SlowMotionDuck.h"
#include "velkin/FrameworkTypes.h"

namespace Velkin {

void RegisterAudioTypes(Engine::TypeRegistry& types) {
    types.Register<Audio::AudioData>();
    types.Register<Audio::AudioPlayer>();
    types.Register<Audio::CrossSceneAudio>();
    types.Register<Audio::SlowMotionDuck>();
    types.Register<Audio::MusicHandover>();
}

}  // namespace Velkin
