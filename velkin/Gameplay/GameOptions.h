#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/Graphic.h"
#include "velkin/UI/ButtonListener.h"
#include "velkin/Utilities/SmartScript.h"

namespace Velkin::Gameplay {

// The player's switches on the settings screen.
enum class GameOption { Music = 0, Sound = 1, Haptics = 2 };

// The switches live in the stored preferences ("MusicOn", "SoundOn", "HapticsOn": 1 on,
// 0 off; on when never set) and act on the runtime's audio groups and haptic service.
class GameOptions {
public:
    static const char* Key(GameOption option);
    static bool IsOn(GameOption option);
    // Stores the switch and applies it at once.
    static void Set(GameOption option, bool on);
    // Brings the audio and haptic services in line with every stored switch.
    static void ApplyAll();
};

// Placed in every scene: a fresh start hears and feels what the player chose last time.
class ApplyGameOptions : public Utilities::SmartScript {
public:
    static void Describe(Engine::TypeBuilder&) {}

protected:
    void OnCreated() override;
};

// A settings switch on a button: each click flips the option and the caption says which
// way it stands ("MUSIC: ON").
class GameOptionToggle : public UI::ButtonListener {
public:
    GameOption _option = GameOption::Music;
    Engine::Ref<Engine::CanvasText> _label;
    std::string _caption;  // "MUSIC"
    // Shown when off: the face drops onto its shadow, as a switch held down, and greys.
    bool _pressedWhenOff = true;
    Engine::Ref<Engine::Graphic> _face;  // may be unset
    Engine::Color _onColor{1, 0.54f, 0.24f, 1};
    Engine::Color _offColor{0.55f, 0.58f, 0.64f, 1};

    static void Describe(Engine::TypeBuilder& type);

    void Refresh();

protected:
    void OnEnabled() override;
    // Leaves the face released, which is the look the button takes as released at its
    // next enabling.
    void OnDisabled() override;
    void OnClick() override;
};

}  // namespace Velkin::Gameplay

template <>
inline constexpr std::array<std::string_view, 3> Engine::kEnumNames<Velkin::Gameplay::GameOption> = {"Music", "Sound",
                                                                                                    "Haptics"};
