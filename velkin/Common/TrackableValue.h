#pragma once

#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "velkin/Common/Event.h"

namespace Velkin::Common {

// A value that raises Changed when a different value is written. An optional first-read
// function supplies the value on the very first read (replacing anything written before).
template <class T>
class TrackableValue {
public:
    Event<T> Changed;

    explicit TrackableValue(T value = T{}, std::function<T()> firstGet = {})
        : _value(std::move(value)), _firstGet(std::move(firstGet)) {}
    virtual ~TrackableValue() = default;

    virtual T Value() {
        if (_firstGet && _getsCount == 0) _value = _firstGet();
        ++_getsCount;
        return _value;
    }
    virtual void SetValue(const T& value) {
        if (Same(_value, value)) return;
        _value = value;
        Changed.Invoke(value);
    }

protected:
    // NaN equals NaN and 0 equals -0 for floats.
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(a) && std::isnan(b)) return true;
        }
        return a == b;
    }

private:
    T _value;
    std::function<T()> _firstGet;
    int _getsCount = 0;
};

}  // namespace Velkin::Common
