/*
 * Evaluates keyframed tracks at a clip time, gathers the events a stretch of playback passes, and
 * reads and writes tracks as JSON. Both samplers look up their keys through FindSpan, whose binary
 * search needs the ascending key order that loading enforces. Loading also sets quaternionKeys
 * from the width of the values, and SampleRotation and Save go by that flag. Sampling expects a
 * time within the clip, while CollectEvents works on unwrapped time that keeps growing from pass
 * to pass.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {
namespace {

// Below this a clip is a still pose: looping it would spin without moving time on.
constexpr float kShortestLoop = 1e-4f;
// A frame lasts at most a third of a second, so only a degenerate clip could need more.
constexpr double kMostPassesPerStretch = 256;

// The pair of keys around `time` and how far between them it lies.
struct KeySpan {
    const ClipKey* a;
    const ClipKey* b;
    // 0 takes a's value and 1 takes b's; before the first key and after the last, a and b are the
    // same key.
    float t;
};

// Needs at least one key, so the samplers deal with empty tracks first. With keys at 0 and 0.5, a
// time of 0.2 gives t = 0.4; a Step track gives 0 instead and so holds the earlier key until the
// next one is reached.
KeySpan FindSpan(const ClipTrack& track, float time) {
    const auto& keys = track.keys;
    if (time <= keys.front().time) return {&keys.front(), &keys.front(), 0};
    if (time >= keys.back().time) return {&keys.back(), &keys.back(), 0};
    // The two returns above leave a time strictly between the first and last key, so `next` is
    // neither begin nor end and the key before it exists. Keys may share a time: with keys at 0,
    // 1, 1 and 2, time 1 starts from the second key at 1, which makes a hard jump possible.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& b = *next;
    const ClipKey& a = *(next - 1);
    const float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    if (track.interpolation == TrackInterpolation::Step) t = 0;
    return {&a, &b, t};
}

}  // namespace

// A track without keys gives the neutral value, which is 1 for a scale because 0 would collapse
// the object.
glm::vec3 ClipTrack::SampleVector(float time) const {
    if (keys.empty()) return glm::vec3(property == TrackProperty::Scale ? 1.0f : 0.0f);
    const KeySpan s = FindSpan(*this, time);
    return glm::mix(glm::vec3(s.a->value), glm::vec3(s.b->value), s.t);
}

// Euler keys are mixed as angles and converted afterwards, so halfway from 0 to 360 degrees is
// 180. Quaternion keys go through slerp, which takes the shorter arc and could not show a full
// turn between two keys.
glm::quat ClipTrack::SampleRotation(float time) const {
    if (keys.empty()) return glm::quat(1, 0, 0, 0);
    if (!quaternionKeys) return Transform::EulerToQuat(SampleVector(time));
    const KeySpan s = FindSpan(*this, time);
    // glm's constructor takes w first while keys store it last. Keys may have any length above
    // zero, so they are normalised before slerp.
    const auto toQuat = [](const glm::vec4& v) { return glm::normalize(glm::quat(v.w, v.x, v.y, v.z)); };
    return glm::slerp(toQuat(s.a->value), toQuat(s.b->value), s.t);
}

void AnimationClip::Describe(TypeBuilder& type) {
    type.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("tracks", &AnimationClip::tracks)
        .Field("events", &AnimationClip::events);
}

// A positive length wins even when keys or events lie beyond it. Otherwise a last key at 0.5 and
// an event at 0.8 give 0.8, and a clip with neither gives 0.
float AnimationClip::Length() const {
    if (length > 0) return length;
    float last = 0;
    for (const auto& track : tracks)
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    for (const auto& event : events) last = std::max(last, event.time);
    return last;
}

// Each event is placed at its unwrapped time in each pass the stretch touches, then filtered and
// sorted. In a looping clip of length 1 with an event at 0.4, the stretch from 0.9 to 2.5 yields
// 1.4 and 2.4. The results point into `events`, so that vector must not change while they are in
// use.
void AnimationClip::CollectEvents(double from, double to, bool includeFrom, bool looping,
                                  std::vector<FiredEvent>& out) const {
    if (events.empty()) return;
    const double len = Length();
    const bool looped = looping && len >= kShortestLoop;
    if (!looped) {
        // Playback of a clip that does not loop rests at its ends.
        from = std::clamp(from, 0.0, len);
        to = std::clamp(to, 0.0, len);
    }
    const bool forward = to >= from;
    const double lo = forward ? from : to, hi = forward ? to : from;
    // Inside [lo, hi], the end playback starts from is open unless asked otherwise.
    const auto inside = [&](double at) { return at >= lo && at <= hi && (includeFrom || at != from); };
    const std::size_t first = out.size();
    if (!looped) {
        // An event later than the clip's length fires at its end. Once playback rests there, the
        // clamped stretch is a single point whose start is excluded, so the event does not fire
        // again every frame.
        for (const auto& e : events)
            if (const double at = std::min<double>(e.time, len); inside(at)) out.push_back({at, &e});
    } else {
        const double lastPass = std::floor(hi / len);
        // Limits the work for a tiny clip and a huge stretch by dropping the passes with the
        // lowest times.
        const double firstPass = std::max(std::floor(lo / len), lastPass - kMostPassesPerStretch);
        for (double pass = firstPass; pass <= lastPass; ++pass)
            for (const auto& e : events)
                if (const double at = pass * len + std::min<double>(e.time, len); inside(at)) out.push_back({at, &e});
    }
    // Only the part appended here is sorted, as `out` may already hold entries. The iterator is
    // taken after the last push_back, which could have moved the storage. Events at the same time
    // keep their order in the clip.
    const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
    if (forward)
        std::stable_sort(begin, out.end(), [](const FiredEvent& x, const FiredEvent& y) { return x.at < y.at; });
    else
        std::stable_sort(begin, out.end(), [](const FiredEvent& x, const FiredEvent& y) { return x.at > y.at; });
}

void FieldCodec<ClipTrack>::Load(const Json& json, ClipTrack& out, LoadContext& context) {
    if (!json.is_object()) context.Fail("a track object with \"path\", \"property\" and \"keys\"");
    // Clears what the target held before, above all old keys and quaternionKeys, which the loop
    // below consults.
    out = ClipTrack{};
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        LoadContext::Step step(context, key);
        if (key == "path") {
            FieldCodec<std::string>::Load(*it, out.path, context);
        } else if (key == "property") {
            FieldCodec<TrackProperty>::Load(*it, out.property, context);
        } else if (key == "interpolation") {
            FieldCodec<TrackInterpolation>::Load(*it, out.interpolation, context);
        } else if (key != "keys") {
            context.Fail("one of the keys path, property, interpolation, keys");
        }
    }
    // The keys are read last: their width depends on the property.
    auto keys = json.find("keys");
    // The code after a Fail relies on it not returning: `keys` is dereferenced right below.
    if (keys == json.end()) context.Fail("a track with \"keys\"");
    LoadContext::Step step(context, "keys");
    if (!keys->is_array()) context.Fail("an array of keys");
    const bool rotation = out.property == TrackProperty::Rotation;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        LoadContext::Step item(context, i);
        const Json& k = (*keys)[i];
        // Having both names and a size of exactly 2 rules out extra fields.
        if (!k.is_object() || !k.contains("time") || !k.contains("value") || k.size() != 2)
            context.Fail("a key {\"time\": seconds, \"value\": [...]}");
        ClipKey key;
        {
            LoadContext::Step t(context, "time");
            FieldCodec<float>::Load(k["time"], key.time, context);
            if (key.time < 0) context.Fail("a time of 0 or more");
            // Equal times pass; only a step back in time is refused, since FindSpan searches by
            // order.
            if (!out.keys.empty() && key.time < out.keys.back().time) context.Fail("keys in time order");
        }
        LoadContext::Step v(context, "value");
        const Json& value = k["value"];
        const std::size_t width = value.is_array() ? value.size() : 0;
        // The first key settles the kind for the whole track: four numbers set quaternionKeys,
        // three leave it false, and a later key of the other width fails.
        if (rotation && width == 4) {
            if (!out.keys.empty() && !out.quaternionKeys) context.Fail("Euler degrees [x, y, z], like the track's other keys");
            out.quaternionKeys = true;
            VectorCodec<4>::Load(value, key.value, context);
            // SampleRotation normalises the value, which has no meaning for a length of zero.
            if (glm::length(key.value) < 1e-6f) context.Fail("a quaternion [x, y, z, w] that is not zero");
        } else {
            if (rotation && out.quaternionKeys) context.Fail("a quaternion [x, y, z, w], like the track's other keys");
            if (width != 3)
                context.Fail(rotation ? "Euler degrees [x, y, z] or a quaternion [x, y, z, w]" : "an array of 3 numbers");
            glm::vec3 v3;
            VectorCodec<3>::Load(value, v3, context);
            key.value = glm::vec4(v3, 0);
        }
        out.keys.push_back(key);
    }
}

// The kind of rotation key is not written as a field of its own; four or three numbers per value
// let Load work it out again.
Json FieldCodec<ClipTrack>::Save(const ClipTrack& value) {
    Json keys = Json::array();
    for (const auto& k : value.keys) {
        Json v = value.quaternionKeys ? VectorCodec<4>::Save(k.value) : VectorCodec<3>::Save(glm::vec3(k.value));
        keys.push_back({{"time", k.time}, {"value", std::move(v)}});
    }
    return {{"path", value.path},
            {"property", FieldCodec<TrackProperty>::Save(value.property)},
            {"interpolation", FieldCodec<TrackInterpolation>::Save(value.interpolation)},
            {"keys", std::move(keys)}};
}

void ClipEvent::Describe(StructFields<ClipEvent>& fields) {
    fields.Field("time", &ClipEvent::time).Field("method", &ClipEvent::method);
}

}  // namespace Engine
