#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/Error.h"
#include "velkin/Utilities/DMath.h"

namespace Velkin::Utilities {

// Collection chores. "Null" is a plain null test of pointer-like elements (raw pointers,
// smart pointers): an element that is a handle to a destroyed object is not null here.
// Elements of value types are never null. Arrays are spans, lists are vectors; a null
// pointer to a collection stands for an absent one.
class EnumerableSugar {
public:
    template <class T>
    static bool IsNullOrEmpty(std::span<const T> arr) {
        return arr.empty() || IsNullElement(arr.front());
    }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return !list || IsNullOrEmpty(std::span<const T>(*list));
    }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>& list) {
        return IsNullOrEmpty(std::span<const T>(list));
    }

    // Index drawn with the integer form of DMath::Random: inner elements come out twice as
    // often as the first and the last.
    template <class T>
    static const T& GetRandomElement(std::span<const T> arr) {
        if (IsNullOrEmpty(arr)) throw Engine::Error("You trying to get random element from null or empty array!");
        return arr[static_cast<std::size_t>(DMath::Random(0, static_cast<int>(arr.size()) - 1))];
    }
    template <class T>
    static const T& GetRandomElement(const std::vector<T>& list) {
        if (IsNullOrEmpty(list)) throw Engine::Error("You trying to get random element from null or empty list!");
        return list[static_cast<std::size_t>(DMath::Random(0, static_cast<int>(list.size()) - 1))];
    }

    // A new list rotated left by `by` (not random; `by` must not be negative).
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list, int by) {
        const std::size_t n = list.size();
        std::vector<T> result;
        result.reserve(n);
        for (std::size_t i = 0; i < n; ++i) result.push_back(list[(i + static_cast<std::size_t>(by)) % n]);
        return result;
    }

    template <class Range, class F>
    static Range& ForEach(Range& enumerable, F action) {
        for (auto& element : enumerable) action(element);
        return enumerable;
    }

    // First non-null element equal to `instance`; nulls are counted but never match.
    template <class Range, class T>
    static int IndexOf(const Range& enumerable, const T& instance) {
        int index = 0;
        for (const auto& element : enumerable) {
            if (!IsNullElement(element) && element == instance) return index;
            ++index;
        }
        return -1;
    }

private:
    template <class T>
    static bool IsNullElement(const T& element) {
        if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
            return element == nullptr;
        else if constexpr (requires { element.Id(); })  // Engine::Ref: nothing stored
            return element.Id() == decltype(element.Id()){};
        else if constexpr (requires { element.get(); })  // smart pointers
            return element.get() == nullptr;
        else
            return false;
    }
};

}  // namespace Velkin::Utilities
