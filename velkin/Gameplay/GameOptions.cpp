#include "velkin/Gameplay/GameOptions.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Haptics.h"
#include "engine/storage/Stores.h"
#include "velkin/UI/DButton.h"
#include "velkin/UI/SpriteButton.h"

namespace Velkin::Gameplay {

namespace {

Engine::KeyValueStore* Preferences() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    Engine::Stores* stores = runtime ? runtime->FindService<Engine::Stores>() : nullptr;
    return stores ? &stores->Preferences() : nullptr;
}

}  // namespace

const char* GameOptions::Key(GameOption option) {
    switch (option) {
        case GameOption::Music: return "MusicOn";
        case GameOption::Sound: return "SoundOn";
        case GameOption::Haptics: return "HapticsOn";
    }
    return "MusicOn";
}

bool GameOptions::IsOn(GameOption option) {
    Engine::KeyValueStore* preferences = Preferences();
    return !preferences || preferences->LoadInt(Key(option), 1) != 0;
}

void GameOptions::Set(GameOption option, bool on) {
    if (Engine::KeyValueStore* preferences = Preferences()) preferences->SaveInt(Key(option), on ? 1 : 0);
    ApplyAll();
}

void GameOptions::ApplyAll() {
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime) return;
    if (auto* audio = runtime->FindService<Engine::AudioService>()) {
        audio->SetGroupVolume(Engine::AudioGroup::Music, IsOn(GameOption::Music) ? 1.0f : 0.0f);
        audio->SetGroupVolume(Engine::AudioGroup::Sound, IsOn(GameOption::Sound) ? 1.0f : 0.0f);
    }
    if (auto* haptics = runtime->FindService<Engine::HapticService>()) haptics->SetEnabled(IsOn(GameOption::Haptics));
}

void ApplyGameOptions::OnCreated() {
    SmartScript::OnCreated();
    GameOptions::ApplyAll();
}

void GameOptionToggle::Describe(Engine::TypeBuilder& type) {
    type.Field("_option", &GameOptionToggle::_option)
        .Field("_label", &GameOptionToggle::_label)
        .Field("_caption", &GameOptionToggle::_caption)
        .Field("_pressedWhenOff", &GameOptionToggle::_pressedWhenOff)
        .Field("_face", &GameOptionToggle::_face)
        .Field("_onColor", &GameOptionToggle::_onColor)
        .Field("_offColor", &GameOptionToggle::_offColor);
}

void GameOptionToggle::OnEnabled() {
    ButtonListener::OnEnabled();
    Refresh();
}

void GameOptionToggle::OnDisabled() {
    if (auto* sprite = dynamic_cast<UI::SpriteButton*>(Button())) sprite->SetReleased();
    ButtonListener::OnDisabled();
}

void GameOptionToggle::OnClick() {
    GameOptions::Set(_option, !GameOptions::IsOn(_option));
    Refresh();
}

void GameOptionToggle::Refresh() {
    const bool on = GameOptions::IsOn(_option);
    if (Engine::CanvasText* label = _label.Get()) label->SetText(_caption + (on ? ": ON" : ": OFF"));
    if (Engine::Graphic* face = _face.Get()) face->SetColor(on ? _onColor : _offColor);
    // The switch rests pressed while off; the button's own press and release still move
    // it in between, and the next refresh settles it.
    if (auto* sprite = dynamic_cast<UI::SpriteButton*>(Button())) {
        if (_pressedWhenOff && !on)
            sprite->SetPressed();
        else
            sprite->SetReleased();
    }
}

}  // namespace Velkin::Gameplay
