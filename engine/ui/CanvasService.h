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
class Scene;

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
// service's update hook dispatches the frame's pointer events (exit, enter, down, drag,
// up, click, drag end), so handlers run before OnLateUpdate and see this frame's input.
//
// Layout is kept, not redone: hit tests, rectangle queries and drawing lay out only what
// changed since the last pass. Objects count the changes a layout reads (element
// rectangles, positions and scales, the tree, activation, UI components coming, going,
// enabled or disabled; see SceneObject::InUi), so only the canvases holding a change are
// laid out again, or every one when the set of canvases or the screen size may have
// changed. A world-space canvas also follows its own world placement and the camera, and
// is laid out again whenever it is drawn.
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

    // Lays out every canvas for the runtime's screen size, changed or not: for a field
    // written without its setter (a stored value, a debugger's edit).
    void Layout();
    // Lays out what changed since the last pass (nothing when nothing did). Queries,
    // hit tests and drawing call this themselves.
    void LayoutIfStale();
    // The same for what `element`'s rectangle depends on: its own canvas.
    void LayoutFor(const RectTransform& element);
    // Layout passes made since this service was created: every canvas, or only the
    // world-space ones that moved, count one each.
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
        bool operator==(const WorldView&) const = default;
    };
    // One top-level canvas's share of the last layout, in drawing order. The list never
    // shrinks, so a layout reuses the items' storage.
    struct LaidRoot {
        Ref<Canvas> canvas;
        bool world = false;
        std::uint64_t treeVersion = 0;   // the canvas object's UiVersion
        std::uint64_t worldVersion = 0;  // of the canvas's transform, world-space only
        std::optional<WorldView> view;    // world-space only
        bool mayHit = true;               // world-space only: holds a raycast target
        std::vector<DrawItem> draws;
        std::vector<HitItem> hits;
    };
    struct SceneMark {
        const Scene* scene = nullptr;
        std::uint64_t version = 0;
        bool operator==(const SceneMark&) const = default;
    };

    friend class Canvas;
    void List(Canvas& canvas);
    void LayoutAll(glm::vec2 screenSize);
    // Whether something a layout of every canvas reads changed since the last one.
    bool TreeChanged(glm::vec2 screenSize) const;
    std::optional<WorldView> FindWorldView() const;
    // Lays out what changed; for hit tests only, world-space canvases without a raycast
    // target (other than `needed`) may wait for drawing or a rectangle query.
    void Refresh(bool hitsOnly, const Canvas* needed = nullptr, bool drawing = false);
    void LayoutRoot(LaidRoot& laid, glm::vec2 screenSize, const std::optional<WorldView>& world, bool treeChanged);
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

    std::vector<LaidRoot> laid_;
    std::size_t laidCount_ = 0;  // the roots of the last layout, first in laid_
    std::vector<DrawItem>* draws_ = nullptr;  // where the root being laid out puts its items
    std::vector<HitItem>* hits_ = nullptr;
    SceneMark laidActive_, laidPersistent_;
    bool anyWorld_ = false;
    bool listChanged_ = true;  // a canvas was listed since the last layout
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
