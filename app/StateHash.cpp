#include "app/StateHash.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "app/Fnv.h"
#include "app/Recorder.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/Stores.h"

namespace PaperRoute {
namespace {

class Fingerprint {
public:
    void Bytes(const void* data, std::size_t size) { hash_ = FnvBytes(hash_, data, size); }
    void Int(std::int64_t value) { Bytes(&value, sizeof value); }
    void Text(const std::string& text) {
        // The length goes in first to mark where a string ends; without it "ab" then "c" would
        // hash the same as "a" then "bc".
        Int(static_cast<std::int64_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    // Rounded, so that the hash names a state, not the last bits of a float; NaN and
    // infinities get their own values instead of an undefined conversion.
    void Rounded(float value, float unitsPerOne) {
        if (std::isnan(value)) return Int(INT64_MIN);
        const double scaled = std::round(static_cast<double>(value) * unitsPerOne);
        // The limit lies below the int64 range, about 9.22e18, so the cast that follows is always
        // defined. Negative overflow takes INT64_MIN + 1 because NaN already uses INT64_MIN.
        if (!(std::fabs(scaled) < 9.0e18)) return Int(scaled > 0 ? INT64_MAX : INT64_MIN + 1);
        Int(static_cast<std::int64_t>(scaled));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = kFnvStart;
};

int HierarchyDepth(const Engine::Transform& transform) {
    int depth = 0;
    for (const Engine::Transform* parent = transform.Parent(); parent; parent = parent->Parent()) ++depth;
    return depth;
}

}  // namespace

std::uint64_t StateHash(Engine::Runtime& runtime) {
    Fingerprint print;
    if (auto* stores = runtime.FindService<Engine::Stores>()) {
        for (const auto& [preference, key, low, high] : RecordingHeader::TrackedKeys()) {
            Engine::KeyValueStore& store = preference ? stores->Preferences() : stores->Save();
            print.Text(key);
            print.Int(store.HasKey(key) ? store.LoadInt(key, 0) : INT64_MIN);
        }
    }
    constexpr float kPosition = 1000.0f;
    constexpr float kRotation = 10000.0f;
    for (Engine::Scene* scene : runtime.Scenes().Loaded()) {
        print.Text(scene->Name());
        for (const auto& object : scene->Objects()) {
            if (object->IsBeingDestroyed()) continue;
            const Engine::Transform& t = object->GetTransform();
            print.Text(object->Name());
            print.Int(HierarchyDepth(t));
            const glm::vec3 p = t.LocalPosition();
            // q and -q are the same rotation; a run may arrive at either.
            glm::quat q = t.LocalRotation();
            if (q.w < 0) q = -q;
            const glm::vec3 s = t.LocalScale();
            for (const float v : {p.x, p.y, p.z}) print.Rounded(v, kPosition);
            for (const float v : {q.x, q.y, q.z, q.w}) print.Rounded(v, kRotation);
            for (const float v : {s.x, s.y, s.z}) print.Rounded(v, kPosition);
        }
    }
    return print.Value();
}

std::string StateHashLine(Engine::Runtime& runtime) {
    return "state-hash " + HashText(StateHash(runtime));
}

}  // namespace PaperRoute
