#pragma once

// Internal to the tween service: a setter on its way from a Create call into a record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/tween/TweenValue.h"

namespace Engine::TweenDetail {

// Calls a setter stored in a record's inline word (or through it, see ColdRecord).
// The value goes by value: four floats travel in two registers.
using SetterInvoker = void (*)(void* word, TweenValue value);

// The commonest setter captures one pointer: those of up to eight bytes travel here as
// the setter object itself, to be kept in the hot record's word, so running the tween
// reads nothing beside the record. A larger one travels as a TweenSetter, to be kept in
// the cold record with the word pointing at it.
//
// Made in the caller's template, where the setter's type is known, and taken apart by
// the service, which never sees that type: the few operations it needs on the inline
// object are function pointers made here.
class PackedSetter {
public:
    static constexpr std::size_t kWordSize = 8;  // HotRecord::word
    using Destroyer = void (*)(void* word) noexcept;

    template <class S>
    explicit PackedSetter(S&& setter) {
        using Fn = std::remove_cvref_t<S>;
        if constexpr (FitsWord<Fn>()) {
            ::new (static_cast<void*>(bytes_)) Fn(std::forward<S>(setter));
            invoke_ = [](void* word, TweenValue v) { (*static_cast<Fn*>(word))(v); };
            if constexpr (!std::is_trivially_copyable_v<Fn>) {
                relocate_ = [](void* to, void* from) noexcept {
                    ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
                    static_cast<Fn*>(from)->~Fn();
                };
            }
            if constexpr (!std::is_trivially_destructible_v<Fn>)
                destroy_ = [](void* word) noexcept { static_cast<Fn*>(word)->~Fn(); };
        } else {
            boxed_ = TweenSetter(std::forward<S>(setter));
        }
    }
    ~PackedSetter() {
        if (destroy_) destroy_(bytes_);
    }
    PackedSetter(const PackedSetter&) = delete;
    PackedSetter& operator=(const PackedSetter&) = delete;

    // True when the setter goes into the word; false when it is boxed.
    bool Inline() const { return invoke_ != nullptr; }
    SetterInvoker Invoker() const { return invoke_; }
    // May the word's bytes be copied elsewhere and called there (the lanes do)?
    bool BytewiseMovable() const { return relocate_ == nullptr; }
    // Moves the inline setter into `word`, which then owns it; answers what must run when
    // the word lets it go (null: nothing).
    Destroyer MoveInto(void* word) {
        if (relocate_)
            relocate_(word, bytes_);
        else
            std::memcpy(word, bytes_, sizeof bytes_);
        return std::exchange(destroy_, nullptr);
    }
    TweenSetter TakeBoxed() { return std::move(boxed_); }

private:
    template <class Fn>
    static constexpr bool FitsWord() {
        return sizeof(Fn) <= kWordSize && alignof(Fn) <= alignof(std::uint64_t) && std::is_nothrow_move_constructible_v<Fn> &&
               !std::is_same_v<Fn, TweenSetter>;
    }

    alignas(8) unsigned char bytes_[kWordSize] = {};
    SetterInvoker invoke_ = nullptr;
    void (*relocate_)(void* to, void* from) noexcept = nullptr;
    Destroyer destroy_ = nullptr;
    TweenSetter boxed_;
};

}  // namespace Engine::TweenDetail
