#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Engine {

// A named piece of content that lives outside scenes (settings assets). Assets are
// owned by the content library and die with it, which empties every Ref to them.
class Asset : public Object {
public:
    const std::string& Name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

}  // namespace Engine
