#pragma once

#include <cstdint>
#include <string>

namespace Engine {

// Index into the object table plus the generation the slot had when the object took it.
// A slot's generation changes when its object dies, so an old id never finds a new object.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

// Base of everything a Ref can point at: scene objects, transforms, components and
// assets. Construction registers the object in the process-wide object table and
// destruction frees its slot; lookups through a stale id answer null.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // The object's display name: a scene object's own name; components and transforms
    // answer with the name of their scene object.
    virtual const std::string& Name() const;

    // The object currently holding `id`, or null when it has died.
    static Object* Find(ObjectId id);

    // Number of live objects, for leak checks in tests.
    static std::size_t LiveCount();

private:
    ObjectId id_;
};

}  // namespace Engine
