/*
 * Keeps one live value per controller parameter for a running animator. Reset copies names, types
 * and defaults in, the setters and getters go through the typed Find, and Holds tests a
 * transition's condition against the current values. Testing leaves triggers as they are;
 * ConsumeTriggers clears them as a separate step, so several transitions can be tested before one
 * is taken.
 */
#include "engine/anim/AnimatorParameters.h"

#include "engine/core/Log.h"

namespace Engine {

// Rebuilds the list from copies, so pointers from an earlier Find are no longer valid. reported_
// is kept, and names already logged stay quiet.
void AnimatorParameters::Reset(const AnimatorController& controller, std::string owner) {
    owner_ = std::move(owner);
    values_.clear();
    for (const auto& p : controller.Parameters())
        values_.push_back({p.name, p.type, p.defaultBool, p.defaultFloat, p.defaultInt});
}

const AnimatorParameters::Value* AnimatorParameters::Find(std::string_view name) const {
    for (const auto& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

// Both failures share reported_, so a name gets one line in total. Reading a Bool named Run as a
// float logs that it is a Bool, not a Float, and returns null, which the callers turn into no
// write, false or 0.
AnimatorParameters::Value* AnimatorParameters::Find(std::string_view name, ParameterType type) {
    for (auto& v : values_)
        if (v.name == name) {
            if (v.type == type) return &v;
            if (reported_.insert(std::string(name)).second)
                Log::Error(owner_ + ": the parameter '" + std::string(name) + "' is a " +
                           std::string(kEnumNames<ParameterType>[static_cast<std::size_t>(v.type)]) + ", not a " +
                           std::string(kEnumNames<ParameterType>[static_cast<std::size_t>(type)]) + ".");
            return nullptr;
        }
    if (reported_.insert(std::string(name)).second)
        Log::Error(owner_ + ": there is no parameter '" + std::string(name) + "'.");
    return nullptr;
}

void AnimatorParameters::SetFlag(std::string_view name, ParameterType type, bool value) {
    if (Value* v = Find(name, type)) v->flag = value;
}

bool AnimatorParameters::GetBool(std::string_view name) {
    const Value* v = Find(name, ParameterType::Bool);
    return v && v->flag;
}

bool AnimatorParameters::IsTriggerSet(std::string_view name) {
    const Value* v = Find(name, ParameterType::Trigger);
    return v && v->flag;
}

void AnimatorParameters::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, ParameterType::Float)) v->number = value;
}

float AnimatorParameters::GetFloat(std::string_view name) {
    const Value* v = Find(name, ParameterType::Float);
    return v ? v->number : 0.0f;
}

void AnimatorParameters::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, ParameterType::Int)) v->integer = value;
}

int AnimatorParameters::GetInteger(std::string_view name) {
    const Value* v = Find(name, ParameterType::Int);
    return v ? v->integer : 0;
}

bool AnimatorParameters::Holds(const AnimatorCondition& c) const {
    const Value* v = Find(c.parameter);
    if (!v) return false;  // the controller was checked when loaded; a built one may still be wrong
    // A float and an int both fit a double exactly, so one comparison serves both. Set gives
    // false, as it compares nothing.
    const auto compare = [&](double actual) {
        switch (c.mode) {
            case ConditionMode::Equals: return actual == c.number;
            case ConditionMode::NotEquals: return actual != c.number;
            case ConditionMode::Greater: return actual > c.number;
            case ConditionMode::Less: return actual < c.number;
            case ConditionMode::Set: return false;
        }
        return false;
    };
    switch (v->type) {
        case ParameterType::Trigger: return v->flag;
        case ParameterType::Bool:
            if (c.mode == ConditionMode::Set) return v->flag;
            // Run at true with a value of false: Equals gives false and NotEquals gives true.
            return c.mode == ConditionMode::NotEquals ? v->flag != c.flag : v->flag == c.flag;
        case ParameterType::Float: return compare(v->number);
        case ParameterType::Int: return compare(v->integer);
    }
    return false;
}

// The type test leaves a Bool named in the same conditions unchanged; it keeps its value until it
// is set again.
void AnimatorParameters::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const auto& c : transition.conditions)
        for (auto& v : values_)
            if (v.name == c.parameter && v.type == ParameterType::Trigger) v.flag = false;
}

}  // namespace Engine
