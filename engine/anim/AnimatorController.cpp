/*
 * Builds, loads, checks and saves animator controllers: named parameters and states, plus
 * transitions that refer to both by name. While JSON is read, each section's codec stores its
 * value, marks the section loaded and runs Check, which tests a reference only once both of its
 * sides are there. Controllers built through the Add functions go through the same Check in one
 * go, by way of Validate. The condition codec sorts raw values into kinds that Check compares with
 * the parameter's declared type.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <set>

#include "engine/core/ContentError.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
namespace {

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Needs only a name member on T, so it serves states and parameters alike. An empty out marks the
// first item, which gets no comma; the quotes make out non-empty even after an empty name.
template <class T>
std::string NameList(const std::vector<T>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + Quoted(item.name);
    return out.empty() ? "none defined" : "one of " + out;
}

// Base $.transitions, i 2 and key to give $.transitions[2].to. An empty key stops at the bracket,
// so a further part can be appended.
std::string Indexed(const std::string& base, std::size_t i, const std::string& key) {
    return base + "[" + std::to_string(i) + "]" + (key.empty() ? "" : "." + key);
}

bool IsWhole(double value) { return std::floor(value) == value; }

}  // namespace

// Only the Clip setting asks the clip; a state whose clip is absent counts as looping.
bool AnimatorState::Loops() const {
    switch (loop) {
        case StateLoop::Loop: return true;
        case StateLoop::Once: return false;
        case StateLoop::Clip: break;
    }
    const AnimationClip* c = clip.Get();
    return c ? c->loop : true;
}

// Only the controller's own field list reads its sections, so their codec lives here.
template <class T>
struct FieldCodec<detail::ControllerSection<T>> {
    static void Load(const Json& json, detail::ControllerSection<T>& out, LoadContext& context) {
        FieldCodec<T>::Load(json, out.value, context);
        out.path = context.Path();
        out.loaded = true;
        // Has to come last: Check reads the value, path and loaded flag set just above. If
        // transitions arrive before states, their from and to names are passed over now and tested
        // when the states section makes this same call.
        out.owner.Check(context.File(), false);
    }
    static Json Save(const detail::ControllerSection<T>& section) { return FieldCodec<T>::Save(section.value); }
    // The target keeps its own path and its owner, which is a reference and cannot be rebound, so
    // a copied section still checks the controller it lives in. The loaded flag travels with the
    // value.
    static void Copy(const detail::ControllerSection<T>& from, detail::ControllerSection<T>& to, const CopyContext& context) {
        FieldCodec<T>::Copy(from.value, to.value, context);
        to.loaded = from.loaded;
    }
};

void AnimatorState::Describe(StructFields<AnimatorState>& fields) {
    fields.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop);
}

bool AnimatorTransition::FromAnyState() const { return from == AnimatorController::kAnyState; }

void AnimatorTransition::Describe(StructFields<AnimatorTransition>& fields) {
    fields.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorController::Describe(TypeBuilder& type) {
    type.Field("parameters", &AnimatorController::parameters_)
        .Field("states", &AnimatorController::states_)
        .Field("defaultState", &AnimatorController::defaultState_)
        .Field("transitions", &AnimatorController::transitions_);
}

// Linear search that returns the first match; Check rejects duplicate names, so in a checked
// controller the match is the only one. The index is a position in States().
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.value.size(); ++i)
        if (states_.value[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.value.size(); ++i)
        if (parameters_.value[i].name == name) return static_cast<int>(i);
    return -1;
}

// With states Idle and Throw, an empty default name gives 0, "Throw" gives 1 and an unknown name
// gives -1, which a controller built in code can hold until it is validated.
int AnimatorController::DefaultState() const {
    if (states_.value.empty()) return -1;
    if (defaultState_.value.empty()) return 0;
    return FindState(defaultState_.value);
}

// Stores without checking, as the other Add functions do, so parts can come in any order and a
// transition may name a state added later.
AnimatorController& AnimatorController::AddParameter(AnimatorParameter parameter) {
    parameters_.value.push_back(std::move(parameter));
    return *this;
}
AnimatorController& AnimatorController::AddState(AnimatorState state) {
    states_.value.push_back(std::move(state));
    return *this;
}
AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions_.value.push_back(std::move(transition));
    return *this;
}
AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    defaultState_.value = std::move(name);
    return *this;
}

// Passes true because the Add functions leave the loaded flags false, and a partial check would
// skip the sections they filled. Without an asset name, errors are reported under
// AnimatorController.
void AnimatorController::Validate() const { Check(Name().empty() ? "AnimatorController" : Name(), true); }

void AnimatorController::Check(const std::string& file, bool all) const {
    // Always throws, so code after a failed test can rely on that test; the cast of p to an index
    // below depends on it.
    const auto fail = [&](const std::string& path, const std::string& expected) { throw ContentError(file, path, expected); };
    const bool haveParameters = all || parameters_.loaded, haveStates = all || states_.loaded;
    const bool haveDefault = all || defaultState_.loaded, haveTransitions = all || transitions_.loaded;

    const auto uniqueNames = [&](const auto& section, const char* what) {
        std::set<std::string, std::less<>> seen;
        for (std::size_t i = 0; i < section.value.size(); ++i) {
            const std::string& name = section.value[i].name;
            if (name.empty()) fail(Indexed(section.path, i, "name"), std::string("a ") + what + " name");
            if (!seen.insert(name).second) fail(Indexed(section.path, i, "name"), std::string("a ") + what + " name not used before");
        }
    };
    if (haveParameters) uniqueNames(parameters_, "parameter");
    if (haveStates) uniqueNames(states_, "state");

    if (haveStates && haveDefault && !defaultState_.value.empty() && FindState(defaultState_.value) < 0)
        fail(defaultState_.path, "the name of a state (" + NameList(states_.value) + ")");

    if (!haveTransitions) return;
    const auto& transitions = transitions_.value;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        if (t.duration < 0) fail(Indexed(transitions_.path, i, "duration"), "a duration of 0 or more");
        if (haveStates) {
            // The any-state marker is accepted for from only; as a to it is looked up like a plain
            // name.
            if (!t.FromAnyState() && FindState(t.from) < 0)
                fail(Indexed(transitions_.path, i, "from"),
                     "the name of a state (" + NameList(states_.value) + ") or \"*\" for any state");
            if (FindState(t.to) < 0) fail(Indexed(transitions_.path, i, "to"), "the name of a state (" + NameList(states_.value) + ")");
        }
        if (!haveParameters) continue;
        for (std::size_t j = 0; j < t.conditions.size(); ++j) {
            const AnimatorCondition& c = t.conditions[j];
            const std::string at = Indexed(transitions_.path, i, "") + Indexed(".conditions", j, "");
            const int p = FindParameter(c.parameter);
            if (p < 0) fail(at + ".parameter", "the name of a parameter (" + NameList(parameters_.value) + ")");
            using Kind = AnimatorCondition::ValueKind;
            // A whole number written for a float, such as 1, is loaded as Integer, so both kinds
            // must pass for Float.
            const bool numeric = c.valueKind == Kind::Integer || c.valueKind == Kind::Number;
            switch (parameters_.value[static_cast<std::size_t>(p)].type) {
                case ParameterType::Trigger:
                    if (c.mode != ConditionMode::Set) fail(at + ".mode", "\"Set\" (or no mode) for a trigger");
                    if (c.valueKind != Kind::None) fail(at + ".value", "no value for a trigger");
                    break;
                case ParameterType::Bool:
                    // A Bool condition has two valid shapes: Set without a value, or Equals or
                    // NotEquals with true or false. Greater and Less are refused.
                    if (c.mode == ConditionMode::Set) {
                        if (c.valueKind != Kind::None) fail(at + ".mode", "\"Equals\" or \"NotEquals\" with a value");
                    } else {
                        if (c.mode != ConditionMode::Equals && c.mode != ConditionMode::NotEquals)
                            fail(at + ".mode", "\"Equals\" or \"NotEquals\" for a bool");
                        if (c.valueKind != Kind::Bool) fail(at + ".value", "true or false");
                    }
                    break;
                case ParameterType::Float:
                    // Equals is what a condition with a value gets when it names no mode, so float
                    // conditions have to spell out Greater or Less.
                    if (c.mode != ConditionMode::Greater && c.mode != ConditionMode::Less)
                        fail(at + ".mode", "\"Greater\" or \"Less\" for a float");
                    if (!numeric) fail(at + ".value", "a number");
                    break;
                case ParameterType::Int:
                    if (c.mode == ConditionMode::Set) fail(at + ".mode", "\"Equals\", \"NotEquals\", \"Greater\" or \"Less\" for an int");
                    if (c.valueKind != Kind::Integer) fail(at + ".value", "a whole number");
                    break;
            }
        }
    }
}

void FieldCodec<AnimatorParameter>::Load(const Json& json, AnimatorParameter& out, LoadContext& context) {
    if (!json.is_object() || !json.contains("name") || !json.contains("type"))
        context.Fail("a parameter {\"name\": ..., \"type\": \"Trigger\", \"Bool\", \"Float\" or \"Int\"}");
    // Starts from the defaults so that nothing of an earlier value in out survives when the
    // default key is absent.
    out = AnimatorParameter{};
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "name" && it.key() != "type" && it.key() != "default") {
            LoadContext::Step step(context, it.key());
            context.Fail("one of the keys name, type, default");
        }
    {
        LoadContext::Step step(context, "name");
        FieldCodec<std::string>::Load(json["name"], out.name, context);
    }
    {
        // The type must be read before the default, because it decides which JSON type is expected
        // and which field receives it.
        LoadContext::Step step(context, "type");
        FieldCodec<ParameterType>::Load(json["type"], out.type, context);
    }
    auto value = json.find("default");
    if (value == json.end()) return;
    LoadContext::Step step(context, "default");
    switch (out.type) {
        // A trigger shares defaultBool with Bool, so a default of true makes it start out set
        // after AnimatorParameters::Reset.
        case ParameterType::Trigger: FieldCodec<bool>::Load(*value, out.defaultBool, context); break;
        case ParameterType::Bool: FieldCodec<bool>::Load(*value, out.defaultBool, context); break;
        case ParameterType::Float: FieldCodec<float>::Load(*value, out.defaultFloat, context); break;
        case ParameterType::Int: FieldCodec<int>::Load(*value, out.defaultInt, context); break;
    }
}

Json FieldCodec<AnimatorParameter>::Save(const AnimatorParameter& value) {
    Json out = {{"name", value.name}, {"type", FieldCodec<ParameterType>::Save(value.type)}};
    switch (value.type) {
        case ParameterType::Trigger:
        case ParameterType::Bool: out["default"] = value.defaultBool; break;
        case ParameterType::Float: out["default"] = value.defaultFloat; break;
        case ParameterType::Int: out["default"] = value.defaultInt; break;
    }
    return out;
}

// The order of value and mode matters: a value first switches the mode to Equals, then an explicit
// mode overrides that. {"parameter": "Run", "value": false} ends as Equals with flag false.
// Whether mode and value suit the parameter is left to Check, since its type may not be known yet.
void FieldCodec<AnimatorCondition>::Load(const Json& json, AnimatorCondition& out, LoadContext& context) {
    if (!json.is_object() || !json.contains("parameter"))
        context.Fail("a condition {\"parameter\": name, \"mode\": ..., \"value\": ...}");
    out = AnimatorCondition{};
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "parameter" && it.key() != "mode" && it.key() != "value") {
            LoadContext::Step step(context, it.key());
            context.Fail("one of the keys parameter, mode, value");
        }
    {
        LoadContext::Step step(context, "parameter");
        FieldCodec<std::string>::Load(json["parameter"], out.parameter, context);
    }
    using Kind = AnimatorCondition::ValueKind;
    if (auto value = json.find("value"); value != json.end()) {
        LoadContext::Step step(context, "value");
        if (value->is_boolean()) {
            out.valueKind = Kind::Bool;
            out.flag = value->get<bool>();
        } else if (value->is_number()) {
            out.number = value->get<double>();
            // Tested before IsWhole, which would take an infinity for a whole number.
            if (!std::isfinite(out.number)) context.Fail("a finite number");
            // 2.0 becomes Integer like 2 and so suits an int parameter, while 2.5 becomes Number
            // and is refused there.
            out.valueKind = value->is_number_integer() || IsWhole(out.number) ? Kind::Integer : Kind::Number;
        } else {
            context.Fail("true, false or a number");
        }
        out.mode = ConditionMode::Equals;
    }
    if (auto mode = json.find("mode"); mode != json.end()) {
        LoadContext::Step step(context, "mode");
        FieldCodec<ConditionMode>::Load(*mode, out.mode, context);
    }
}

// The mode is written every time, so on reading it replaces the Equals that a value would set.
Json FieldCodec<AnimatorCondition>::Save(const AnimatorCondition& value) {
    Json out = {{"parameter", value.parameter}, {"mode", FieldCodec<ConditionMode>::Save(value.mode)}};
    using Kind = AnimatorCondition::ValueKind;
    if (value.valueKind == Kind::Bool) out["value"] = value.flag;
    if (value.valueKind == Kind::Integer) out["value"] = static_cast<long long>(value.number);
    if (value.valueKind == Kind::Number) out["value"] = value.number;
    return out;
}

}  // namespace Engine
