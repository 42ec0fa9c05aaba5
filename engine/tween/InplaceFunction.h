#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

template <class Signature, std::size_t Capacity = 32>
class InplaceFunction;

// A move-only callable that keeps captures of up to `Capacity` bytes inside itself, so
// storing a getter, setter or callback in a pooled tween record never touches the heap.
// std::function gives no such promise (libstdc++ allocates beyond 16 bytes). A larger or
// over-aligned callable still works: it is boxed on the heap, which costs one allocation.
template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, InplaceFunction> &&
                 std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>)
    InplaceFunction(F&& f) {
        using Fn = std::remove_cvref_t<F>;
        if constexpr (FitsInline<Fn>()) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            ops_ = &kInlineOps<Fn>;
        } else {
            using Box = std::unique_ptr<Fn>;
            ::new (static_cast<void*>(buffer_)) Box(std::make_unique<Fn>(std::forward<F>(f)));
            ops_ = &kBoxedOps<Fn>;
        }
    }

    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    void Reset() noexcept {
        if (ops_) {
            if (ops_->destroy) ops_->destroy(buffer_);
            ops_ = nullptr;
        }
    }
    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // False when dropping the callable runs no code (it is empty, or stored inline and
    // trivially destructible). An owner that keeps its own "held" mark may then leave
    // such a callable where it is instead of touching the memory to reset it, as long as
    // it reassigns or resets it before asking it anything again.
    bool NeedsDestruction() const noexcept { return ops_ != nullptr && ops_->destroy != nullptr; }

    // Callers check for emptiness first; an empty function is a programming error here.
    R operator()(Args... args) const { return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...); }

    // True when a callable of type F is stored without a heap box.
    template <class F>
    static constexpr bool FitsInline() {
        return sizeof(F) <= Capacity && alignof(F) <= kAlign && std::is_nothrow_move_constructible_v<F>;
    }

private:
    static constexpr std::size_t kAlign = alignof(void*);

    using Destroy = void (*)(void*) noexcept;
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* to, void* from) noexcept;  // move-constructs into `to`, destroys `from`
        Destroy destroy;                              // null: nothing to run
    };

    template <class Fn>
    static constexpr Destroy DestroyInline() {
        if constexpr (std::is_trivially_destructible_v<Fn>) {
            return nullptr;
        } else {
            return [](void* p) noexcept { static_cast<Fn*>(p)->~Fn(); };
        }
    }

    template <class Fn>
    static constexpr Ops kInlineOps{
        [](void* p, Args&&... args) -> R { return (*static_cast<Fn*>(p))(std::forward<Args>(args)...); },
        [](void* to, void* from) noexcept {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        },
        DestroyInline<Fn>(),
    };

    template <class Fn>
    static constexpr Ops kBoxedOps{
        [](void* p, Args&&... args) -> R { return (**static_cast<std::unique_ptr<Fn>*>(p))(std::forward<Args>(args)...); },
        [](void* to, void* from) noexcept {
            using Box = std::unique_ptr<Fn>;
            ::new (to) Box(std::move(*static_cast<Box*>(from)));
            static_cast<Box*>(from)->~Box();
        },
        [](void* p) noexcept {
            using Box = std::unique_ptr<Fn>;
            static_cast<Box*>(p)->~Box();
        },
    };

    void MoveFrom(InplaceFunction& other) noexcept {
        if (other.ops_) {
            other.ops_->move(buffer_, other.buffer_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    alignas(kAlign) unsigned char buffer_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace Engine
