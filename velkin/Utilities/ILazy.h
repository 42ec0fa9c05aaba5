#pragma once

namespace Velkin::Utilities {

// Marks a component class as a scene service that LazySugar may find, or create when the
// scene lacks one.
class ILazy {
public:
    virtual ~ILazy() = default;
};

}  // namespace Velkin::Utilities
