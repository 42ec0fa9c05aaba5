#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>

namespace Engine {

// What a pointer handler is told. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // movement since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the pointer went down (while held)
    Ref<SceneObject> hit;           // the object whose graphic is under the pointer, if any
};

// Interfaces a component implements to hear the pointer. The canvas service calls them on
// every enabled component of the nearest object, from the graphic hit up through its
// ancestors, that has a component implementing the interface.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Sent to the object that received the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A press and release over the same click handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// Enter and exit follow the hovered object and its ancestors: moving from a button's
// background onto its caption leaves the button entered.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& event) = 0;
};

// A drag starts once the held pointer has moved a few pixels from where it went down,
// goes to the object found at the press, and ends when the pointer is released.
class IDragBeginHandler {
public:
    virtual ~IDragBeginHandler() = default;
    virtual void OnDragBegin(const PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};

class IDragEndHandler {
public:
    virtual ~IDragEndHandler() = default;
    virtual void OnDragEnd(const PointerEventData& event) = 0;
};

}  // namespace Engine
