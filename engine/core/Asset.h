#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Engine {

class BackgroundWork;

// A named piece of content that lives outside scenes (settings assets). Assets are
// owned by the content library and die with it, which empties every Ref to them.
class Asset : public Object {
public:
    // Called by the content library once the asset's fields are read, so that what its
    // first use would make (a clip's samples) is made ahead of it, not in the frame that
    // first needs it: now, or as a job for `work`, which the first use takes over or waits
    // for.
    virtual void Prepare(BackgroundWork& work) { (void)work; }

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

}  // namespace Engine
