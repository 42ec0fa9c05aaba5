#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/TypeBuilderFwd.h"

namespace Engine {

class TypeBuilder;

enum class TrackProperty { Position, Rotation, Scale };
enum class TrackInterpolation { Linear, Step };

template <>
inline constexpr std::array<std::string_view, 3> kEnumNames<TrackProperty> = {"Position", "Rotation", "Scale"};
template <>
inline constexpr std::array<std::string_view, 2> kEnumNames<TrackInterpolation> = {"Linear", "Step"};

// One key of a track. Positions and scales use xyz; rotations are Euler degrees in xyz
// or a quaternion (x, y, z, w), as the track says.
struct ClipKey {
    float time = 0;
    glm::vec4 value{0};
};

// Keyframes of one local property of one object below the animated root. `path` is
// relative to the root ("" is the root itself, "Arm/Hand" a grandchild).
//   {"path": "Arm/Hand", "property": "Rotation", "interpolation": "Linear",
//    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 0, 1]}]}
// Rotation keys are Euler degrees ([x, y, z]) or quaternions ([x, y, z, w]), one kind per
// track. Euler keys are interpolated as angles, so 0 to 360 turns a full circle.
struct ClipTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    TrackInterpolation interpolation = TrackInterpolation::Linear;
    bool quaternionKeys = false;
    std::vector<ClipKey> keys;  // in time order

    glm::vec3 SampleVector(float time) const;    // Position, Scale, Euler rotation keys
    glm::quat SampleRotation(float time) const;  // Rotation tracks of either kind
};

// Calls the member registered under `method` on the animated object's components when
// playback passes `time`: {"time": 0.4, "method": "TakeNewPaper"}.
struct ClipEvent {
    float time = 0;
    std::string method;
    static void Describe(StructFields<ClipEvent>& fields);
};

// An event reached by a stretch of playback, with the unwrapped playback time of the pass.
struct FiredEvent {
    double at = 0;
    const ClipEvent* event = nullptr;
};

// A keyframed animation of local transforms, content/resources/<Name>.json:
//   {"type": "AnimationClip", "length": 1, "loop": true, "tracks": [...], "events": [...]}
// A length of 0 means "up to the last key or event".
class AnimationClip : public Asset {
public:
    float length = 0;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;

    static void Describe(TypeBuilder& type);

    float Length() const;

    // Appends the events whose passes lie in the playback stretch from `from` to `to`
    // (unwrapped seconds: a looping clip's second pass starts at Length()), in the order
    // playback meets them. The stretch excludes `from` unless `includeFrom` (the first
    // stretch after a start, so an event at 0 fires). Backwards stretches work too.
    void CollectEvents(double from, double to, bool includeFrom, bool looping, std::vector<FiredEvent>& out) const;
};

template <>
struct FieldCodec<ClipTrack> {
    static void Load(const Json& json, ClipTrack& out, LoadContext& context);
    static Json Save(const ClipTrack& value);
    static void Copy(const ClipTrack& from, ClipTrack& to, const CopyContext&) { to = from; }
};

}  // namespace Engine
