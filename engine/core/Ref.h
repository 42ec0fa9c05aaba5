#pragma once

#include <concepts>
#include <functional>

#include "engine/core/Error.h"
#include "engine/core/Object.h"

namespace Engine {

// A checked handle to an Object. It never dangles: once the object is destroyed the
// handle reads as empty, and dereferencing an empty handle raises Engine::Error
// instead of touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    Ref(T& object) : Ref(&object) {}

    template <class U>
        requires std::derived_from<U, T>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    // The object, or null when nothing is stored or the object was destroyed.
    T* Get() const { return id_.generation == 0 ? nullptr : static_cast<T*>(Object::Find(id_)); }
    bool IsEmpty() const { return Get() == nullptr; }
    explicit operator bool() const { return !IsEmpty(); }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    // Identity of the stored handle: a destroyed object's handle still equals itself.
    bool operator==(const Ref& other) const { return id_ == other.id_; }
    bool operator==(const T* object) const { return Get() == object; }

private:
    T& Checked() const {
        T* object = Get();
        if (!object) throw Error("The object of type " + std::string(TypeLabel()) + " has been destroyed or was never set.");
        return *object;
    }
    static const char* TypeLabel();

    ObjectId id_;
};

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& ref) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(ref.Id().index) << 32) | ref.Id().generation);
    }
};

#include "engine/core/TypeName.h"

template <class T>
const char* Engine::Ref<T>::TypeLabel() {
    return TypeName<T>().c_str();
}
