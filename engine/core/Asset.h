#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Engine {

// A named piece of content that lives outside scenes (settings assets). Assets are
// owned by the content library and die with it, which empties every Ref to them.
class Asset : public Object {
public:
    // Called by the content library once the asset's fields are read, so that what its
    // first use would make (a clip's samples) is made while the scene that named it
    // loads, not in the frame that first needs it. May start work on another thread; the
    // first use waits for it.
    virtual void Prepare() {}

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

}  // namespace Engine
