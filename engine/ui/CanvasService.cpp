#include "engine/ui/CanvasService.h"

#include "engine/core/ComponentHooks.h"
#include "engine/core/Runtime.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderService.h"
#include "engine/render/UiLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// What a parent passes down while laying out: how its space maps to the screen (for a
// world-space canvas, to the canvas plane, projected afterwards), the canvas scale, and
// what its canvas groups say.
struct CanvasService::Placement {
    UiMapping mapping;
    float unitsToPixels = 1.0f;
    float alpha = 1.0f;
    bool raycastable = true;
    const glm::mat4* planeToClip = nullptr;  // world-space canvases only
    glm::vec2 screenSize{0.0f};
    float depth = -1.0f;  // world-space canvases: the window depth their graphics are tested at
};

namespace {

constexpr float kLabelLift = 0.6f;  // world units towards the camera, see LayoutCanvas

// GetComponent<T> for the UI classes, by their kind bit instead of a dynamic_cast per
// component: a street lays out a world-space canvas per target every frame, and those
// casts were a third of the layout's cost.
template <class T>
T* FirstOfKind(const SceneObject& object, std::uint8_t kind) {
    for (const auto& c : object.Components())
        if ((c->Kinds() & kind) && !c->IsBeingDestroyed()) return static_cast<T*>(c.get());
    return nullptr;
}

// The screen-aligned box around a canvas-plane rectangle seen through the camera; empty
// when any corner lies behind the camera.
std::optional<ScreenRect> Project(const ScreenRect& rect, const glm::mat4& planeToClip, glm::vec2 screenSize) {
    const glm::vec2 corners[] = {rect.min, {rect.Max().x, rect.min.y}, rect.Max(), {rect.min.x, rect.Max().y}};
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (glm::vec2 c : corners) {
        const glm::vec4 clip = planeToClip * glm::vec4(c, 0.0f, 1.0f);
        if (clip.w <= 1e-6f) return std::nullopt;
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screenSize;
        lo = glm::min(lo, pixel);
        hi = glm::max(hi, pixel);
    }
    return ScreenRect{lo, hi - lo};
}

bool OnScreen(const ScreenRect& rect, glm::vec2 screenSize) {
    return rect.min.x < screenSize.x && rect.Max().x > 0.0f && rect.min.y < screenSize.y && rect.Max().y > 0.0f;
}

float MeanScale(glm::vec2 s) { return std::sqrt(std::abs(s.x * s.y)); }

template <class Handler>
SceneObject* NearestWith(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetSceneObject() : nullptr)
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
    return nullptr;
}

// Calls `call` on every enabled handler of `object`. The handlers are collected first and
// re-checked before each call, as a handler may destroy or disable the others.
template <class Handler, class F>
void Send(SceneObject* object, const char* hook, F call) {
    if (!object) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* component = ref.Get();
        if (!component || !component->IsActiveAndEnabled()) continue;
        ComponentHooks::Guard(*component, hook, [&] { call(*dynamic_cast<Handler*>(component)); });
    }
}

std::vector<Ref<SceneObject>> ChainOf(SceneObject* hit) {
    std::vector<Ref<SceneObject>> chain;
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) chain.emplace_back(&t->GetSceneObject());
    return chain;
}

bool Contains(const std::vector<Ref<SceneObject>>& chain, const Ref<SceneObject>& object) {
    return std::find(chain.begin(), chain.end(), object) != chain.end();
}

}  // namespace

CanvasService::CanvasService() : CanvasService(Runtime::Current()) {}
CanvasService::CanvasService(Runtime& runtime) : runtime_(runtime) { RegisterWithRenderer(); }
// No RemoveUiSource here: when the runtime is torn down its render service may already be
// gone, and until then neither service leaves it.
CanvasService::~CanvasService() = default;

void CanvasService::RegisterWithRenderer() {
    if (registered_) return;
    if (auto* renderer = runtime_.FindService<RenderService>()) {
        renderer->AddUiSource(*this);
        registered_ = true;
    }
}

ScreenRect CanvasService::SafeArea() const {
    const glm::vec2 screen = runtime_.ScreenSize();
    const glm::vec2 min(insets_.left, insets_.bottom);
    const glm::vec2 max = screen - glm::vec2(insets_.right, insets_.top);
    return {glm::min(min, screen), glm::max(max - min, glm::vec2(0.0f))};
}

void CanvasService::List(Canvas& canvas) {
    listed_.emplace_back(&canvas);
    canvas.listed_ = true;
    listChanged_ = true;
}

void CanvasService::Layout() { LayoutAll(runtime_.ScreenSize()); }

bool CanvasService::TreeChanged(glm::vec2 screenSize) const {
    if (listChanged_ || screenSize != laidOutScreen_) return true;
    const Scene& active = runtime_.Scenes().Active();
    const Scene& persistent = runtime_.Scenes().Persistent();
    if (laidActive_ != SceneMark{&active, active.UiVersion()}) return true;
    if (laidPersistent_ != SceneMark{&persistent, persistent.UiVersion()}) return true;
    // A canvas that went with its scene took its items' graphics with it.
    for (std::size_t i = 0; i < laidCount_; ++i)
        if (laid_[i].canvas.IsEmpty()) return true;
    return false;
}

std::optional<CanvasService::WorldView> CanvasService::FindWorldView() const {
    // Finding the main camera is a search of the scenes; a street holds a world-space label
    // per target, so it is done once per pass, not once per canvas.
    std::optional<Camera> camera = camera_;
    if (!camera)
        if (const CameraComponent* main = CameraComponent::Main()) camera = main->FrameCamera();
    if (!camera) return std::nullopt;
    return WorldView{camera->ViewProjection(), camera->Position()};
}

void CanvasService::LayoutIfStale() { Refresh(false); }

void CanvasService::LayoutFor(const RectTransform& element) {
    // Its rectangle depends on the topmost canvas above it only.
    const Canvas* root = nullptr;
    for (const Transform* t = &element.GetTransform(); t; t = t->Parent())
        if (const Canvas* canvas = FirstOfKind<Canvas>(t->GetSceneObject(), kKindUiCanvas)) root = canvas;
    Refresh(true, root);
}

void CanvasService::Refresh(bool hitsOnly, const Canvas* needed, bool drawing) {
    const glm::vec2 screenSize = runtime_.ScreenSize();
    if (TreeChanged(screenSize)) {
        LayoutAll(screenSize);
        return;
    }
    // Only world-space canvases depend on the camera and on where they stand; the camera
    // is found when one of them is asked for.
    std::optional<WorldView> view;
    bool viewFound = false;
    bool counted = false;
    for (std::size_t i = 0; i < laidCount_; ++i) {
        LaidRoot& laid = laid_[i];
        const Canvas& canvas = *laid.canvas.Get();
        const bool changed = canvas.GetSceneObject().UiVersion() != laid.treeVersion;
        // A hit test needs no world-space canvas that holds nothing to hit: the street's
        // labels, which follow the camera in every frame.
        bool moved = false;
        if (laid.world && (!hitsOnly || laid.mayHit || &canvas == needed)) {
            if (!viewFound) {
                view = FindWorldView();
                viewFound = true;
            }
            // Drawn, they are laid out every time: a label's fade is a plain field, and the
            // camera of a drawn game moves in almost every frame anyway.
            moved = drawing || laid.view != view || canvas.GetTransform().WorldVersion() != laid.worldVersion;
        }
        if (!changed && !moved) continue;
        if (!counted) {
            counted = true;
            ++layouts_;
            ++pass_;
            if (pass_ == 0) ++pass_;
        }
        if (laid.world && !viewFound) {
            view = FindWorldView();
            viewFound = true;
        }
        LayoutRoot(laid, screenSize, view, changed);
    }
}

namespace {

// Whether anything under `object` could take a hit once in view.
bool HoldsHitTarget(const SceneObject& object) {
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return false;
    for (const auto& c : object.Components())
        if ((c->Kinds() & kKindUiGraphic) && c->Enabled() && static_cast<const Graphic*>(c.get())->RaycastTarget())
            return true;
    for (const Transform* child : object.GetTransform().Children())
        if (HoldsHitTarget(child->GetSceneObject())) return true;
    return false;
}

}  // namespace

void CanvasService::LayoutRoot(LaidRoot& laid, glm::vec2 screenSize, const std::optional<WorldView>& world,
                               bool treeChanged) {
    laid.draws.clear();
    laid.hits.clear();
    draws_ = &laid.draws;
    hits_ = &laid.hits;
    Canvas& canvas = *laid.canvas.Get();
    if (laid.world) {
        laid.worldVersion = canvas.GetTransform().WorldVersion();
        laid.view = world;
        if (treeChanged) laid.mayHit = HoldsHitTarget(canvas.GetSceneObject());
    }
    laid.treeVersion = canvas.GetSceneObject().UiVersion();
    LayoutCanvas(canvas, screenSize, world);
    draws_ = nullptr;
    hits_ = nullptr;
}

void CanvasService::LayoutAll(glm::vec2 screenSize) {
    ++layouts_;
    laidOutScreen_ = screenSize;
    listChanged_ = false;
    ++pass_;
    if (pass_ == 0) ++pass_;  // 0 means "never laid out"
    if (!scanned_) {
        // Canvases enabled before this service existed announced themselves to nobody.
        scanned_ = true;
        for (Scene* scene : runtime_.Scenes().Loaded())
            for (const auto& object : scene->Objects())
                for (const auto& c : object->Components())
                    if ((c->Kinds() & kKindUiCanvas) && !static_cast<Canvas*>(c.get())->listed_)
                        List(*static_cast<Canvas*>(c.get()));
    }
    Scene* const active = &runtime_.Scenes().Active();
    roots_.clear();
    std::erase_if(listed_, [](const Ref<Canvas>& ref) { return ref.IsEmpty(); });
    for (const Ref<Canvas>& ref : listed_) {
        Canvas* canvas = ref.Get();
        SceneObject& object = canvas->GetSceneObject();
        if (!object.ActiveInHierarchy() || object.IsBeingDestroyed() || !canvas->IsActiveAndEnabled()) continue;
        Scene* scene = &object.GetScene();
        const bool loaded = scene == active || scene == &runtime_.Scenes().Persistent();
        if (!loaded) continue;
        // A canvas below another canvas is part of that one's tree.
        bool nested = false;
        for (const Transform* t = canvas->GetTransform().Parent(); t && !nested; t = t->Parent()) {
            const SceneObject& above = t->GetSceneObject();
            if (!above.ActiveInHierarchy()) continue;
            for (const auto& c : above.Components())
                if ((c->Kinds() & kKindUiCanvas) && !c->IsBeingDestroyed()) nested = true;
        }
        if (nested) continue;
        roots_.push_back({canvas, canvas->SortOrder(), scene == active ? 0 : 1, object.SceneOrder()});
    }
    // Sort order first; equal orders draw in scene, then creation order (then the order
    // of the components, for two canvases on one object).
    std::sort(roots_.begin(), roots_.end(), [](const RootCanvas& a, const RootCanvas& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        if (a.sceneRank != b.sceneRank) return a.sceneRank < b.sceneRank;
        if (a.sceneOrder != b.sceneOrder) return a.sceneOrder < b.sceneOrder;
        if (a.canvas == b.canvas) return false;
        for (const auto& c : a.canvas->GetSceneObject().Components()) {
            if (c.get() == a.canvas) return true;
            if (c.get() == b.canvas) return false;
        }
        return false;
    });
    anyWorld_ = std::any_of(roots_.begin(), roots_.end(), [](const RootCanvas& root) {
        return root.canvas->Mode() == CanvasMode::WorldSpace;
    });
    const std::optional<WorldView> world = anyWorld_ ? FindWorldView() : std::nullopt;
    if (laid_.size() < roots_.size()) laid_.resize(roots_.size());
    laidCount_ = roots_.size();
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        LaidRoot& laid = laid_[i];
        laid.canvas = Ref<Canvas>(roots_[i].canvas);
        laid.world = roots_[i].canvas->Mode() == CanvasMode::WorldSpace;
        LayoutRoot(laid, screenSize, world, true);
    }
    // Roots past the count keep their storage but not their canvases.
    for (std::size_t i = laidCount_; i < laid_.size(); ++i) laid_[i].canvas.Reset();
    const Scene& persistent = runtime_.Scenes().Persistent();
    laidActive_ = {active, active->UiVersion()};
    laidPersistent_ = {&persistent, persistent.UiVersion()};
}

void CanvasService::LayoutCanvas(Canvas& canvas, glm::vec2 screenSize, const std::optional<WorldView>& world) {
    SceneObject& root = canvas.GetSceneObject();
    root.MarkInUi();
    Placement placement;
    placement.screenSize = screenSize;
    ScreenRect rootRect;
    glm::mat4 planeToClip(1.0f);
    if (canvas.Mode() == CanvasMode::ScreenSpace) {
        placement.unitsToPixels = canvas.ScaleFactor(screenSize);
        rootRect = {glm::vec2(0.0f), screenSize};
    } else {
        if (!world) return;
        const RectTransform* rect = FirstOfKind<RectTransform>(root, kKindUiRect);
        const glm::vec2 size = rect ? rect->SizeDelta() : glm::vec2(100.0f);
        const glm::vec2 pivot = rect ? rect->Pivot() : glm::vec2(0.5f);
        rootRect = {-size * pivot, size};
        planeToClip = world->viewProjection * root.GetTransform().LocalToWorld();
        placement.planeToClip = &planeToClip;
        // The whole canvas is tested at the depth of its centre, drawn a little towards the
        // camera so a label on a wall or a sign is not lost inside it.
        const glm::vec3 centre = root.GetTransform().Position();
        const glm::vec3 eye = world->eye;
        // A world-space canvas is a one-sided sign, read by a camera looking along its
        // forward axis. Its texts are drawn screen-aligned and lifted towards the camera
        // (below), so seen from behind they would show the right way round, through the
        // board they are printed on: the finish banners did, in the win camera's view.
        const glm::vec3 facing(root.GetTransform().LocalToWorld()[2]);
        if (glm::dot(facing, eye - centre) > 0.0f) return;
        const float distance = glm::distance(centre, eye);
        const glm::vec3 tested = distance > kLabelLift ? centre + (eye - centre) * (kLabelLift / distance) : centre;
        const glm::vec4 clip = world->viewProjection * glm::vec4(tested, 1.0f);
        if (clip.w > 0.0f) placement.depth = std::clamp(clip.z / clip.w * 0.5f + 0.5f, 0.0f, 1.0f);
        placement.alpha *= canvas.DistanceFade(distance);
    }

    // The root's own groups and graphics apply; its rectangle is the canvas itself.
    if (auto* group = FirstOfKind<CanvasGroup>(root, kKindUiGroup); group && group->Enabled()) {
        placement.alpha *= group->Alpha();
        placement.raycastable = placement.raycastable && group->BlocksRaycasts();
    }
    ScreenRect drawn = rootRect;
    float scale = placement.unitsToPixels;
    if (placement.planeToClip) {
        // Behind the camera or beside the view, a canvas is neither laid out nor drawn:
        // close to the camera its texts would ask for glyphs hundreds of pixels high, all
        // of them off the screen.
        const auto projected = Project(rootRect, planeToClip, screenSize);
        if (!projected || !OnScreen(*projected, screenSize)) return;
        drawn = *projected;
        if (rootRect.size.x > 0) scale = drawn.size.x / rootRect.size.x;
    }
    if (auto* rect = FirstOfKind<RectTransform>(root, kKindUiRect)) rect->StoreLayout(drawn, scale, pass_);
    for (const auto& c : root.Components())
        if (const auto* graphic = (c->Kinds() & kKindUiGraphic) ? static_cast<const Graphic*>(c.get()) : nullptr;
            graphic && graphic->IsActiveAndEnabled()) {
            if (placement.alpha > 0.0f) draws_->push_back({graphic, {drawn, placement.alpha, scale, placement.depth}});
            if (placement.raycastable && graphic->RaycastTarget()) hits_->push_back({Ref<SceneObject>(root), drawn});
        }
    for (Transform* child : root.GetTransform().Children()) Visit(child->GetSceneObject(), rootRect, placement);
}

void CanvasService::Visit(SceneObject& object, const ScreenRect& parentRect, const Placement& parent) {
    // Its changes reach this layout from now on, also while it is inactive: activating it
    // is one of them.
    object.MarkInUi();
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return;
    // One pass over the components: this runs for every element twice a frame.
    RectTransform* rectTransform = nullptr;
    const CanvasGroup* group = nullptr;
    const std::size_t firstGraphic = graphics_.size();
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        const unsigned kind = component->Kinds();
        if (kind == 0 || component->IsBeingDestroyed()) continue;
        if (kind & kKindUiGraphic) {
            if (component->Enabled()) graphics_.push_back(static_cast<const Graphic*>(component));
        } else if (kind & kKindUiRect) {
            if (!rectTransform) rectTransform = static_cast<RectTransform*>(component);
        } else if (kind & kKindUiGroup) {
            if (!group && component->Enabled()) group = static_cast<const CanvasGroup*>(component);
        }
    }

    Placement placement = parent;
    // An object without a rectangle transform groups its children in its parent's rectangle.
    const ScreenRect rect = rectTransform ? rectTransform->Compute(parentRect, parent.unitsToPixels) : parentRect;
    const glm::vec2 pivot = rectTransform ? rectTransform->Pivot() : glm::vec2(0.5f);
    const glm::vec3 scale = object.GetTransform().LocalScale();
    placement.mapping = parent.mapping.ScaledAbout(rect.min + rect.size * pivot, glm::vec2(scale.x, scale.y));
    if (group) {
        placement.alpha *= group->Alpha();
        placement.raycastable = placement.raycastable && group->BlocksRaycasts();
    }

    ScreenRect drawn = placement.mapping.Apply(rect);
    float unitsToPixels = parent.unitsToPixels * MeanScale(placement.mapping.scale);
    bool visible = true;
    bool drawable = true;
    if (placement.planeToClip) {
        const auto projected = Project(drawn, *placement.planeToClip, parent.screenSize);
        visible = projected.has_value();
        if (visible) {
            if (drawn.size.x > 0) unitsToPixels *= projected->size.x / drawn.size.x;
            drawn = *projected;
            // Its children may still reach into the view, so only this element is skipped.
            drawable = OnScreen(drawn, parent.screenSize);
        }
    }
    if (visible && rectTransform) rectTransform->StoreLayout(drawn, unitsToPixels, pass_);
    if (visible && drawable) {
        for (std::size_t i = firstGraphic; i < graphics_.size(); ++i) {
            const Graphic* graphic = graphics_[i];
            if (placement.alpha > 0.0f)
                draws_->push_back({graphic, {drawn, placement.alpha, unitsToPixels, placement.depth}});
            if (placement.raycastable && graphic->RaycastTarget()) hits_->push_back({Ref<SceneObject>(object), drawn});
        }
    }
    graphics_.resize(firstGraphic);
    if (!visible) return;
    for (Transform* child : object.GetTransform().Children()) Visit(child->GetSceneObject(), rect, placement);
}

std::vector<SceneObject*> CanvasService::RaycastAll(glm::vec2 position) {
    Refresh(true);
    std::vector<SceneObject*> out;
    for (std::size_t root = laidCount_; root-- > 0;) {
        const std::vector<HitItem>& hits = laid_[root].hits;
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            if (!it->rect.Contains(position)) continue;
            SceneObject* object = it->object.Get();
            if (object && object->ActiveInHierarchy() && std::find(out.begin(), out.end(), object) == out.end())
                out.push_back(object);
        }
    }
    return out;
}

SceneObject* CanvasService::Raycast(glm::vec2 position) {
    Refresh(true);
    for (std::size_t root = laidCount_; root-- > 0;) {
        const std::vector<HitItem>& hits = laid_[root].hits;
        for (auto it = hits.rbegin(); it != hits.rend(); ++it)
            if (it->rect.Contains(position))
                if (SceneObject* object = it->object.Get(); object && object->ActiveInHierarchy()) return object;
    }
    return nullptr;
}

bool CanvasService::IsPointerOverUi() { return Raycast(runtime_.GetInput().PointerPosition()) != nullptr; }

void CanvasService::OnUpdate() {
    RegisterWithRenderer();
    Dispatch();
}

void CanvasService::UpdateHover(SceneObject* hit, const PointerEventData& data) {
    std::vector<Ref<SceneObject>> next = ChainOf(hit);
    if (next == hovered_) return;
    const std::vector<Ref<SceneObject>> previous = std::move(hovered_);
    hovered_ = next;
    for (const Ref<SceneObject>& object : previous)
        if (!Contains(next, object))
            Send<IPointerExitHandler>(object.Get(), "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    // Outermost first, so an enclosing element hears the pointer arrive before its parts.
    for (auto it = next.rbegin(); it != next.rend(); ++it)
        if (!Contains(previous, *it))
            Send<IPointerEnterHandler>(it->Get(), "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void CanvasService::Dispatch() {
    const Input& input = runtime_.GetInput();
    const glm::vec2 position = input.PointerPosition();
    // Until the pointer first moves or presses, its position is a default, not a place.
    if (input.GetPointerDown() || input.GetPointer() || input.GetPointerUp() || position != lastPosition_)
        pointerSeen_ = true;
    // Nothing to hit-test yet: the layout waits for whoever draws or asks.
    if (!pointerSeen_) return;

    SceneObject* hit = Raycast(position);
    PointerEventData data;
    data.position = position;
    data.delta = position - lastPosition_;
    data.hit = Ref<SceneObject>(hit);
    lastPosition_ = position;

    UpdateHover(hit, data);

    if (input.GetPointerDown()) {
        pressActive_ = true;
        dragging_ = false;
        pressPosition_ = position;
        data.pressPosition = position;
        pressed_ = Ref<SceneObject>(NearestWith<IPointerDownHandler>(hit));
        upTarget_ = Ref<SceneObject>(NearestWith<IPointerUpHandler>(hit));
        clickTarget_ = Ref<SceneObject>(NearestWith<IPointerClickHandler>(hit));
        SceneObject* drag = NearestWith<IDragHandler>(hit);
        dragTarget_ = Ref<SceneObject>(drag ? drag : NearestWith<IDragBeginHandler>(hit));
        Send<IPointerDownHandler>(pressed_.Get(), "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    }
    data.pressPosition = pressPosition_;

    if (pressActive_ && input.GetPointer() && !dragTarget_.IsEmpty()) {
        if (!dragging_ && glm::length(position - pressPosition_) >= dragThreshold_) {
            dragging_ = true;
            Send<IDragBeginHandler>(dragTarget_.Get(), "OnDragBegin", [&](IDragBeginHandler& h) { h.OnDragBegin(data); });
        }
        if (dragging_ && data.delta != glm::vec2(0.0f))
            Send<IDragHandler>(dragTarget_.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
    }

    if (input.GetPointerUp() && pressActive_) {
        Send<IPointerUpHandler>(upTarget_.Get(), "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        if (!clickTarget_.IsEmpty() && NearestWith<IPointerClickHandler>(Raycast(position)) == clickTarget_.Get())
            Send<IPointerClickHandler>(clickTarget_.Get(), "OnPointerClick",
                                       [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        if (dragging_)
            Send<IDragEndHandler>(dragTarget_.Get(), "OnDragEnd", [&](IDragEndHandler& h) { h.OnDragEnd(data); });
        pressActive_ = dragging_ = false;
        pressed_.Reset();
        upTarget_.Reset();
        clickTarget_.Reset();
        dragTarget_.Reset();
    }
}

void CanvasService::BuildUi(UiLayer& layer, glm::vec2 screenSize) {
    // The layer may be drawn at another size than the runtime's screen (an offscreen
    // picture); the kept layout is for the screen.
    if (screenSize == runtime_.ScreenSize())
        Refresh(false, nullptr, true);
    else
        LayoutAll(screenSize);
    for (std::size_t root = 0; root < laidCount_; ++root)
        for (const DrawItem& item : laid_[root].draws) item.graphic->AppendTo(layer, item.draw, textures_);
    // Laid out for another size, the next query lays out again for the screen.
    if (screenSize != runtime_.ScreenSize()) listChanged_ = true;
}

}  // namespace Engine
