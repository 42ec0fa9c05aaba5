#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace Engine {

// The live values of an animator's parameters. A name the controller does not define,
// or one of another type, writes one error line naming it (once per name) and the call
// changes nothing; getters then answer false or 0.
class AnimatorParameters {
public:
    // Defaults of the controller's parameters; `owner` names the animator in error lines.
    void Reset(const AnimatorController& controller, std::string owner);

    void SetTrigger(std::string_view name) { SetFlag(name, ParameterType::Trigger, true); }
    void ResetTrigger(std::string_view name) { SetFlag(name, ParameterType::Trigger, false); }
    void SetBool(std::string_view name, bool value) { SetFlag(name, ParameterType::Bool, value); }
    bool GetBool(std::string_view name);
    bool IsTriggerSet(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);

    bool Holds(const AnimatorCondition& condition) const;
    // Clears the triggers a taken transition asked for.
    void ConsumeTriggers(const AnimatorTransition& transition);

private:
    struct Value {
        std::string name;
        ParameterType type;
        bool flag = false;
        float number = 0;
        int integer = 0;
    };

    Value* Find(std::string_view name, ParameterType type);
    const Value* Find(std::string_view name) const;
    void SetFlag(std::string_view name, ParameterType type, bool value);

    std::vector<Value> values_;
    std::string owner_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace Engine
