/*
 * Fits root canvases to the screen and answers what canvas groups impose on the objects below
 * them. A canvas finds its root by walking up the parents and caches it by path version.
 * FitToScreen turns screen size and scaler into a scale and a size in reference pixels, which it
 * writes to the root's rect and remembers for scaleFactor. Group queries walk the same parent
 * chain, either afresh or through the cached CanvasGroupChain.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::Reflect(Fields& f) { f("sortingOrder", sortingOrder); }

RectTransform& Canvas::rectTransform() const { return object().UseTransform<RectTransform>(); }

Canvas& Canvas::rootCanvas() { return const_cast<Canvas&>(std::as_const(*this).rootCanvas()); }

// The walk goes on to the top and each canvas found replaces the last, so the outermost wins. The
// scaler comes from this canvas's own object, so it matters only when this canvas is the root.
void Canvas::FindRoot() const {
    const std::uint64_t version = object().pathVersion();  // only what is above counts
    if (rootVersion_ == version) return;
    rootVersion_ = version;
    root_ = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->object().GetComponent<Canvas>()) root_ = c;
    scaler_ = object().GetComponent<CanvasScaler>();
}

const Canvas& Canvas::rootCanvas() const {
    FindRoot();
    return *root_;
}

bool Canvas::isRootCanvas() const { return &rootCanvas() == this; }

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    if (root.appliedSize_.x >= 0.0f) return root.appliedScale_;
    glm::vec2 screen(Screen::width(), Screen::height());
    // rootCanvas() refreshed this canvas's cache; the root's own scaler_ may still be unset before
    // its first fit.
    root.FindRoot();
    CanvasScaler* scaler = root.scaler_;
    return scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
}

void Canvas::FitToScreen() {
    if (!isRootCanvas()) return;
    glm::vec2 screen(Screen::width(), Screen::height());
    CanvasScaler* scaler = scaler_;  // found with the root just above
    float scale = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
    glm::vec2 size = screen / scale;
    RectTransform& rect = rectTransform();
    // The rect's size is compared too, so a size changed by other code is put right even when
    // screen and scale are unchanged.
    if (scale == appliedScale_ && size == appliedSize_ && rect.size() == size) return;
    appliedScale_ = scale;
    appliedSize_ = size;
    // The root's own placement means nothing for an overlay; keeping it at the
    // origin with the scale makes world positions read as screen pixels (y up).
    rect.SetLocalScale(glm::vec3(scale));
    rect.SetLayout({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, size, {0.0f, 0.0f});
}

void Canvas::OnCreated() { object().UseTransform<RectTransform>(); }

void Canvas::OnEnabled() {
    UiSystem::Of(world()).AddCanvas(*this);
    FitToScreen();
}

void Canvas::OnDisabled() {
    if (auto* system = world().FindSystem<UiSystem>()) system->RemoveCanvas(*this);
}

void CanvasScaler::MatchScreenAspect() {
    float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    matchWidthOrHeight = aspect > kTabletAspect ? 1.0f : 0.0f;
}

void CanvasScaler::Reflect(Fields& f) {
    f("referenceResolution", referenceResolution)("matchWidthOrHeight", matchWidthOrHeight);
}

// Blending logarithms treats doubling and halving as equal and opposite: with width ratio 2,
// height ratio 0.5 and match 0.5 the result is 1, where a plain average gives 1.25. The guard
// keeps the logarithms defined and the result above zero, which FitToScreen relies on when it
// divides.
float CanvasScaler::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    match = std::clamp(match, 0.0f, 1.0f);
    float logWidth = std::log(screen.x / reference.x);
    float logHeight = std::log(screen.y / reference.y);
    return std::exp(logWidth + (logHeight - logWidth) * match);
}

void CanvasGroup::Reflect(Fields& f) {
    f("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts);
}

namespace {

// Visits the object's own groups first, then those of each parent up to the top.
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->object().components())
            if (c->IsAlive() && c->enabled())
                if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) f(*group);
}

}  // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

// One group that says no decides; a nested group cannot switch input back on.
bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.interactable; });
    return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.blocksRaycasts; });
    return yes;
}

void CanvasGroupChain::Find(const SceneObject& object) {
    const std::uint64_t version = object.pathVersion();  // only what is above counts
    if (object_ == &object && version_ == version) return;
    object_ = &object;
    version_ = version;
    groups_.clear();
    ForEachGroup(object, [&](const CanvasGroup& g) { groups_.push_back(&g); });
}

// Only the list of groups is cached. The flags are read on each call, so toggling interactable
// takes effect without a new walk.
bool CanvasGroupChain::InteractableAt(const SceneObject& object) {
    Find(object);
    for (const CanvasGroup* g : groups_)
        if (!g->interactable) return false;
    return true;
}

// The callbacks hold a Ref because the group component can go away while its object, the tween's
// target, lives on. Then the getter yields 0 and the setter does nothing.
TweenCase CanvasGroupFade(CanvasGroup& group, float to, float duration) {
    Ref<CanvasGroup> ref(&group);
    return Tween::Alpha(
        &group.object(), [ref] { return ref ? ref->alpha : 0.0f; }, to, duration,
        [ref](float a) {
            if (ref) ref->alpha = a;
        });
}

}  // namespace engine
