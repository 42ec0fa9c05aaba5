#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include <glm/vec3.hpp>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasText.h"
#include "velkin/Common/TrackableValue.h"
#include "velkin/UI/NumberText.h"
#include "velkin/UI/PunchMode.h"
#include "velkin/Utilities/SmartScript.h"
#include "velkin/Animations/TweenSugar.h"

namespace Velkin::UI {

// A label bound to an observable value while it is enabled: it redraws on every change,
// either at once (with a punch) or by counting from the last end value to the new one
// (with a punch at the end). Each enabling looks the value up again.
template <class T>
class TrackableValueUI : public Utilities::SmartScript {
public:
    Engine::Ref<Engine::CanvasText> _label;
    Engine::Ref<Engine::Transform> _icon;
    PunchMode _punchMode = PunchMode::Icon;
    // Above zero, this is the length of the count; zero or less, as by default, redraws at once.
    float _numericAnimationDuration = -1;
    // A negative delay is treated as zero when the tween starts.
    float _numericAnimationDelay = 0;

    // The value to show; null when its source is missing.
    virtual Common::TrackableValue<T>* FindTrackable() = 0;

    static void Describe(Engine::TypeBuilder& type) {
        type.Field("_label", &TrackableValueUI::_label)
            .Field("_icon", &TrackableValueUI::_icon)
            .Field("_punchMode", &TrackableValueUI::_punchMode)
            .Field("_numericAnimationDuration", &TrackableValueUI::_numericAnimationDuration)
            .Field("_numericAnimationDelay", &TrackableValueUI::_numericAnimationDelay);
    }

protected:
    // Used for immediate redraws, while FloatToText formats every step of a count, the last
    // included. A subclass with its own format needs both overrides to look the same in either
    // mode.
    virtual std::string ValueToText(const T& value) { return NumberText::Default(value); }
    virtual std::string FloatToText(float value) { return NumberText::Rounded(value); }

    // A value held by a component lives only as long as it: subclasses name that
    // component so the label never unsubscribes from a value that is gone.
    void SetTrackableOwner(Engine::Object* owner) { _trackableOwner = Engine::Ref<Engine::Object>(owner); }

    // The order matters: the old owner is dropped before FindTrackable, because the subclass may
    // name a new one from inside that call.
    void OnEnabled() override {
        _trackableOwner.Reset();
        _hasOwner = false;
        _trackable = FindTrackable();
        // Remembered separately because an empty reference alone cannot tell "no owner was named"
        // from "the owner is gone".
        _hasOwner = !_trackableOwner.IsEmpty();
        if (Engine::Transform* icon = _icon.Get()) _iconOriginalLocalScale = icon->LocalScale();
        if (Engine::CanvasText* label = _label.Get()) _labelOriginalLocalScale = label->GetTransform().LocalScale();
        // Stamped before the first Redraw, so CanPunch refuses a punch for the initial immediate
        // draw.
        _timeSinceStart = Engine::Runtime::Current().GetTime().GameTime();
        if (!_trackable) {
            Engine::Log::Error(GetSceneObject().Name() + ": the label found no value to show.");
            return;
        }
        _subscription = _trackable->Changed.Add([this](T value) { Redraw(value); }, this);
        Redraw(_trackable->Value());
    }

    void OnDisabled() override {
        // The subscription lives inside the value, so touching it after its owner has gone would
        // reach freed memory.
        if (_trackable && TrackableAlive()) _trackable->Changed.Remove(_subscription);
        _trackable = nullptr;
    }

    void Redraw(const T& value) {
        if (_numericAnimationDuration > 0) {
            PlayNumericAnimation(value);
            return;
        }
        SetText(ValueToText(value));
        if (CanPunch()) PlayPunch();
    }

    void PlayNumericAnimation(const T& value) {
        // Decided at compile time: for other value types only the throw remains, and it is reached
        // only when a positive duration is set.
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float> || std::is_same_v<T, int>) {
            const float end = static_cast<float>(value);
            // Counting starts from the previous end value, 0 at first: after a count to 100, a
            // change to 150 runs from 100 to 150. The number is held in a shared pointer because
            // both tween callbacks use it after this method has returned.
            auto current = std::make_shared<float>(_lastDesired);
            _lastDesired = end;
            // The tween can outlive the label, so its callbacks go through this reference and do
            // nothing once it is empty.
            const Engine::Ref<TrackableValueUI> self(this);
            Engine::Tweens::To([current] { return *current; },
                               [current, self](float v) {
                                   *current = v;
                                   if (TrackableValueUI* label = self.Get()) label->SetText(label->FloatToText(v));
                               },
                               end, _numericAnimationDuration)
                .SetDelay(_numericAnimationDelay < 0 ? 0 : _numericAnimationDelay)
                .SetTarget(Engine::Ref<Engine::Object>(this))
                .OnComplete([self] {
                    if (TrackableValueUI* label = self.Get()) label->PlayPunch();
                });
        } else {
            (void)value;
            throw Engine::Error("If you want numeric animation, label also should be float or int!");
        }
    }

    // Refuses punches until more than 0.1 of game time has passed since enabling. Only immediate
    // redraws ask this; the end of a count calls PlayPunch directly.
    bool CanPunch() const {
        const float now = Engine::Runtime::Current().GetTime().GameTime();
        return now - _timeSinceStart > 0.1f && _punchMode != PunchMode::None;
    }

    // Scales go back to those captured at enabling first, so a punch that interrupts another
    // starts from the original size and repeated changes do not make it drift. With
    // PunchMode::None no target is chosen and no new punch starts.
    void PlayPunch() {
        Engine::Transform* target = nullptr;
        const bool icon = _punchMode == PunchMode::Icon || _punchMode == PunchMode::Both;
        const bool label = _punchMode == PunchMode::Label || _punchMode == PunchMode::Both;
        if (Engine::Transform* t = _icon.Get(); icon && t) {
            t->SetLocalScale(_iconOriginalLocalScale);
            target = t;
        }
        if (Engine::CanvasText* l = _label.Get(); label && l) {
            l->GetTransform().SetLocalScale(_labelOriginalLocalScale);
            target = &l->GetTransform();
        }
        _punchTween.Kill(false);
        if (target) _punchTween = Utilities::TweenSugar::PunchUI(*target);
    }

    float LastDesired() const { return _lastDesired; }

private:
    void SetText(std::string text) {
        if (Engine::CanvasText* label = _label.Get()) label->SetText(std::move(text));
    }
    // A value with no named owner is taken to be alive for as long as the label uses it.
    bool TrackableAlive() const { return !_hasOwner || !_trackableOwner.IsEmpty(); }

    Common::TrackableValue<T>* _trackable = nullptr;
    Engine::Ref<Engine::Object> _trackableOwner;
    bool _hasOwner = false;
    typename Common::Event<T>::Handle _subscription = 0;
    glm::vec3 _iconOriginalLocalScale{0.0f};
    glm::vec3 _labelOriginalLocalScale{0.0f};
    // Holds the game time of the last enabling, not an elapsed time.
    float _timeSinceStart = 0;
    // Survives disabling, so the count at the next enabling starts from here and not from 0.
    float _lastDesired = 0;
    Engine::Tween _punchTween;
};

}  // namespace Velkin::UI
