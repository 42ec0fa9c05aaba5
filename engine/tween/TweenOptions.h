#pragma once

#include <cstdint>

namespace Engine {

// What a tween does when one loop ends and another begins.
enum class LoopType : std::uint8_t {
    Restart,      // jump back to the start value
    Yoyo,         // run back from the end to the start
    Incremental,  // go on from where the last loop ended (end - start added per loop)
};

// Which point of the frame advances a tween.
enum class UpdateType : std::uint8_t {
    Normal,  // after components' OnUpdate and routines
    Late,    // after OnLateUpdate
    Fixed,   // once per fixed step
    Manual,  // only through TweenService::ManualUpdate
};

// How a rotation tween reaches its end angles.
enum class RotateMode : std::uint8_t {
    Shortest,   // quaternion path, never more than half a turn
    FullTurns,  // Euler degrees interpolated as numbers: 0 -> 720 turns twice
};

}  // namespace Engine
