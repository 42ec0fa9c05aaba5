#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "velkin/AI/AIBase.h"
#include "velkin/AI/LambdaState.h"

namespace Velkin {

// The pattern in small: three states switched by keys (O: Idle to Run, I: back to Idle,
// Y: Run to Rush, Q: back to Run). Each state reports its frame time to the developer
// console's watch list, and moves the character at its own pace: it strolls, runs or
// rushes round a circle that starts where it stands, and tells its animator's "Pace"
// (0, 1, 2) so the clips match. A pace of 0 (the default) leaves it standing: the sample
// is then the bare state machine.
class SampleAI : public AIBase {
public:
    float _idleSpeed = 0;  // units per second in each state
    float _runSpeed = 0;
    float _rushSpeed = 0;
    float _loopRadius = 3;

    static void Describe(Engine::TypeBuilder& type);

protected:
    void InitStateMachine() override;

private:
    void EnterPace(int pace);
    void Move(float speed);

    std::unique_ptr<LambdaState> _idle, _run, _rush;
    glm::vec3 _centre{0};
    float _angle = 0;
    bool _placed = false;
};

}  // namespace Velkin
