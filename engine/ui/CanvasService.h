#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Service.h"
#include "engine/render/Camera.h"
#include "engine/render/UiSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTextures.h"

#include <glm/glm.hpp>

#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

class Canvas;
class RectTransform;
class Runtime;

// Pixels the system keeps for itself at each edge of the screen (a camera cut-out, a
// gesture bar). Desktop has none; setting some simulates a phone.
struct SafeAreaInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// The UI module: lays out the canvases of the loaded scenes, sends pointer events to the
// UI under the pointer, and fills the renderer's UI layer. It registers itself as a UI
// source with the runtime's RenderService (at once when that is installed first, else on
// its first update) and stays registered for the runtime's life: services are never
// removed, and the render service never draws while the runtime is torn down.
//
// Within a frame: components' OnUpdate, routines and scheduled calls run first; then this
// service's update hook lays out every canvas (once the pointer has been seen: until then
// the layout waits for drawing or a query) and dispatches the frame's pointer events
// (exit, enter, down, drag, up, click, drag end), so handlers run before OnLateUpdate and
// see this frame's input. When the frame is drawn the canvases are laid out again, so
// what OnLateUpdate and tweens changed shows in the same frame.
class CanvasService final : public Service, public UiSource {
public:
    CanvasService();  // for the current runtime
    explicit CanvasService(Runtime& runtime);
    ~CanvasService() override;
    CanvasService(const CanvasService&) = delete;
    CanvasService& operator=(const CanvasService&) = delete;

    // The screen minus the insets, in pixels, origin bottom-left.
    ScreenRect SafeArea() const;
    void SetSafeAreaInsets(const SafeAreaInsets& insets) { insets_ = insets; }
    const SafeAreaInsets& GetSafeAreaInsets() const { return insets_; }

    // The camera world-space canvases are projected through: the one set here, else the
    // main camera component of the loaded scenes. Without either, world-space canvases are
    // neither drawn nor hit.
    void SetCamera(const Camera& camera) { camera_ = camera; }
    void ClearCamera() { camera_.reset(); }

    UiTextures& Textures() { return textures_; }
    // Pixels the held pointer must move from where it went down before a drag begins.
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // Lays out every canvas for the runtime's screen size. The update hook and drawing
    // do this themselves; call it after changing the UI to read rectangles at once.
    void Layout();
    // Lays out unless that was done in this frame already.
    void LayoutIfStale();
    // Lays out unless this frame's layout still holds for `element`: neither it nor an
    // ancestor up to its screen-space canvas changed a rectangle input since, and the
    // screen kept its size. Moving an element and asking where it is, in one frame, sees
    // the move; asking again without a change reads the stored rectangle.
    void LayoutFor(const RectTransform& element);
    // Layout passes made since this service was created.
    std::uint64_t LayoutCount() const { return layouts_; }

    // The objects whose raycast-target graphics contain `position` (screen pixels),
    // topmost first; hidden, disabled and non-blocking (canvas group) graphics are skipped.
    std::vector<SceneObject*> RaycastAll(glm::vec2 position);
    SceneObject* Raycast(glm::vec2 position);
    // Whether the pointer is over any raycast target: taps there belong to the UI.
    bool IsPointerOverUi();

    // The object hovered by the pointer after the last dispatch (null when none).
    SceneObject* Hovered() const { return hovered_.empty() ? nullptr : hovered_.front().Get(); }

    void OnUpdate() override;
    void BuildUi(UiLayer& layer, glm::vec2 screenSize) override;

private:
    struct DrawItem {
        const Graphic* graphic;
        GraphicDraw draw;
    };
    struct HitItem {
        Ref<SceneObject> object;
        ScreenRect rect;
    };
    struct Placement;
    // What world-space canvases need of the camera, worked out once per layout pass.
    struct WorldView {
        glm::mat4 viewProjection;
        glm::vec3 eye;
    };

    friend class Canvas;
    void List(Canvas& canvas);
    void LayoutFor(glm::vec2 screenSize);
    bool StillLaidOut(const RectTransform& element) const;
    void LayoutCanvas(Canvas& canvas, glm::vec2 screenSize, const std::optional<WorldView>& world);
    void Visit(SceneObject& object, const ScreenRect& parentRect, const Placement& parent);
    void Dispatch();
    void RegisterWithRenderer();
    void UpdateHover(SceneObject* hit, const PointerEventData& data);

    Runtime& runtime_;
    SafeAreaInsets insets_;
    std::optional<Camera> camera_;
    UiTextures textures_;
    float dragThreshold_ = 10.0f;

    std::vector<DrawItem> draws_;
    std::vector<HitItem> hits_;
    std::vector<const Graphic*> graphics_;  // scratch: the graphics of the object being visited
    // Every canvas enabled since this service was made (and those found on its first
    // layout); dead ones are dropped as layout meets them.
    std::vector<Ref<Canvas>> listed_;
    bool scanned_ = false;
    struct RootCanvas {
        Canvas* canvas;
        int sortOrder;
        int sceneRank;
        std::uint64_t sceneOrder;
    };
    std::vector<RootCanvas> roots_;  // scratch: this pass's top-level canvases
    unsigned pass_ = 0;
    std::uint64_t layouts_ = 0;
    glm::vec2 laidOutScreen_{-1.0f};
    long layoutFrame_ = -1;
    bool registered_ = false;

    std::vector<Ref<SceneObject>> hovered_;  // the hovered object, then its ancestors
    Ref<SceneObject> pressed_;   // heard the press
    Ref<SceneObject> upTarget_;  // hears the release, found at the press
    Ref<SceneObject> clickTarget_;
    Ref<SceneObject> dragTarget_;
    bool pressActive_ = false;
    bool dragging_ = false;
    bool pointerSeen_ = false;
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 lastPosition_{0.0f};
};

}  // namespace Engine
