#pragma once

#include <memory>

#include "velkin/AI/AIBase.h"
#include "velkin/AI/LambdaState.h"

namespace Velkin {

// The pattern in small: three states switched by keys (O: Idle to Run, I: back to Idle,
// Y: Run to Rush, Q: back to Run). Each state reports its frame time to the developer
// console's watch list.
class SampleAI : public AIBase {
public:
    static void Describe(Engine::TypeBuilder& type) { AIBase::Describe(type); }

protected:
    void InitStateMachine() override;

private:
    std::unique_ptr<LambdaState> _idle, _run, _rush;
};

}  // namespace Velkin
