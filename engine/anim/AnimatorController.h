#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

class TypeBuilder;
class AnimatorController;

enum class ParameterType { Trigger, Bool, Float, Int };
template <>
inline constexpr std::array<std::string_view, 4> kEnumNames<ParameterType> = {"Trigger", "Bool", "Float", "Int"};

// {"name": "Attack", "type": "Trigger"}, {"name": "Run", "type": "Bool", "default": true},
// {"name": "Speed", "type": "Float", "default": 0.5}, {"name": "Lane", "type": "Int", "default": 2}
struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    bool defaultBool = false;  // Bool
    float defaultFloat = 0;    // Float
    int defaultInt = 0;        // Int
};

// Set: a trigger is set, or a bool is true. The others compare with `value`.
enum class ConditionMode { Set, Equals, NotEquals, Greater, Less };
template <>
inline constexpr std::array<std::string_view, 5> kEnumNames<ConditionMode> = {"Set", "Equals", "NotEquals", "Greater",
                                                                            "Less"};

// {"parameter": "Attack"}                               trigger set
// {"parameter": "Run", "value": false}                  bool equals (mode Equals by default with a value)
// {"parameter": "Speed", "mode": "Greater", "value": 0.1}
// {"parameter": "Lane", "mode": "NotEquals", "value": 2}
struct AnimatorCondition {
    enum class ValueKind { None, Bool, Integer, Number };

    std::string parameter;
    ConditionMode mode = ConditionMode::Set;
    ValueKind valueKind = ValueKind::None;
    bool flag = false;   // a Bool value
    double number = 0;   // an Integer or Number value
};

// Whether a state loops: as its clip says, or always, or never.
enum class StateLoop { Clip, Loop, Once };
template <>
inline constexpr std::array<std::string_view, 3> kEnumNames<StateLoop> = {"Clip", "Loop", "Once"};

// {"name": "Throw", "clip": {"asset": "HandThrow"}, "speed": 1, "loop": "Once"}
// A state without a clip holds the rest pose and keeps time (one second per pass).
struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1;
    StateLoop loop = StateLoop::Clip;

    bool Loops() const;
    static void Describe(StructFields<AnimatorState>& fields);
};

// {"from": "Idle", "to": "Throw", "conditions": [...], "exitTime": 0.9, "duration": 0.1}
// "from": "*" is any state. Without an exit time the conditions alone decide; with one,
// the source state must also have reached that normalised time (for a looping state and
// an exit time below 1: passed it in the current pass). `duration` is the cross-fade in
// seconds of game time.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;  // below 0: none
    float duration = 0;
    // For "any state" transitions: whether they may restart the state they lead to.
    bool canTransitionToSelf = false;

    bool HasExitTime() const { return exitTime >= 0; }
    bool FromAnyState() const;
    static void Describe(StructFields<AnimatorTransition>& fields);
};

namespace detail {
// One section of a controller file. Each section checks what it refers to as soon as the
// other side is loaded too, so a broken name is rejected while the file is read,
// whatever order its keys come in.
template <class T>
struct ControllerSection {
    explicit ControllerSection(AnimatorController& owner, std::string path) : owner(owner), path(std::move(path)) {}
    T value{};
    AnimatorController& owner;
    std::string path;  // JSON path of the section, for error lines
    bool loaded = false;
};
}  // namespace detail

// A state machine of clips, content/resources/<Name>.json:
//   {"type": "AnimatorController", "parameters": [...], "states": [...],
//    "defaultState": "Idle", "transitions": [...]}
// A missing default state is the first state.
class AnimatorController : public Asset {
public:
    static constexpr std::string_view kAnyState = "*";

    AnimatorController() = default;

    static void Describe(TypeBuilder& type);

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_.value; }
    const std::vector<AnimatorState>& States() const { return states_.value; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_.value; }
    // Index of the state, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // Index of the default state, or -1 when there are no states.
    int DefaultState() const;

    // Building a controller in code; Validate() then checks it as loading would.
    AnimatorController& AddParameter(AnimatorParameter parameter);
    AnimatorController& AddState(AnimatorState state);
    AnimatorController& AddTransition(AnimatorTransition transition);
    AnimatorController& SetDefaultState(std::string name);
    // Throws ContentError naming the first broken section.
    void Validate() const;

private:
    template <class T, class>
    friend struct FieldCodec;

    void Check(const std::string& file, bool all) const;

    detail::ControllerSection<std::vector<AnimatorParameter>> parameters_{*this, "$.parameters"};
    detail::ControllerSection<std::vector<AnimatorState>> states_{*this, "$.states"};
    detail::ControllerSection<std::string> defaultState_{*this, "$.defaultState"};
    detail::ControllerSection<std::vector<AnimatorTransition>> transitions_{*this, "$.transitions"};
};

template <>
struct FieldCodec<AnimatorParameter> {
    static void Load(const Json& json, AnimatorParameter& out, LoadContext& context);
    static Json Save(const AnimatorParameter& value);
    static void Copy(const AnimatorParameter& from, AnimatorParameter& to, const CopyContext&) { to = from; }
};

template <>
struct FieldCodec<AnimatorCondition> {
    static void Load(const Json& json, AnimatorCondition& out, LoadContext& context);
    static Json Save(const AnimatorCondition& value);
    static void Copy(const AnimatorCondition& from, AnimatorCondition& to, const CopyContext&) { to = from; }
};

}  // namespace Engine
