#pragma once

namespace Engine {
class SceneObject;
}

namespace Velkin::Gameplay {

// Something that makes one new scene object on request.
class ISpawner {
public:
    virtual ~ISpawner() = default;
    virtual Engine::SceneObject& Spawn() = 0;
};

}  // namespace Velkin::Gameplay
