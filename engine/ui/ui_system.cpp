#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/effects.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace engine {

void UiSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiSystem::LateUpdate(World& world) {
    RefreshLayout();
    Emit(drawList());
}

void UiSystem::RefreshLayout() {
    for (Canvas* canvas : canvases_)
        if (canvas->isActiveAndEnabled()) canvas->FitToScreen();
    SafeArea::Refresh();
}

namespace {

// Sibling indices from the scene root down to the object: hierarchy order.
void HierarchyKey(const Transform& t, std::vector<int>& key) {
    key.clear();
    for (const Transform* p = &t; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
}

}  // namespace

const std::vector<Canvas*>& UiSystem::Canvases() {
    sorted_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->isActiveAndEnabled()) sorted_.push_back(canvas);
    if (orderKeys_.size() < sorted_.size()) orderKeys_.resize(sorted_.size());
    auto& keyed = keyedScratch_;  // kept between frames: sorting every frame allocates nothing
    keyed.clear();
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
        HierarchyKey(sorted_[i]->transform(), orderKeys_[i]);
        keyed.emplace_back(sorted_[i], &orderKeys_[i]);
    }
    auto before = [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return *a.second < *b.second;  // a parent's key is a prefix of its children's: parent first
    };
    // Insertion sort: stable, in place (std::stable_sort takes a buffer), and a
    // handful of canvases is nothing to sort.
    for (std::size_t i = 1; i < keyed.size(); ++i)
        for (std::size_t j = i; j > 0 && before(keyed[j], keyed[j - 1]); --j) std::swap(keyed[j], keyed[j - 1]);
    for (std::size_t i = 0; i < keyed.size(); ++i) sorted_[i] = keyed[i].first;
    return sorted_;
}

namespace {

struct WalkState {
    float alpha;
    bool blocks;
    bool clipped;
    Rect2D clip;
};

void Walk(SceneObject& object, WalkState state, bool isCanvas, std::vector<UiSystem::DrawItem>& out) {
    if (!object.activeSelf()) return;
    // An inner canvas draws on its own; a disabled one hides everything under it (a page switched off).
    if (!isCanvas && object.GetComponent<Canvas>()) return;
    for (const auto& c : object.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
            state.alpha *= group->alpha;
            state.blocks = state.blocks && group->blocksRaycasts;
        } else if (dynamic_cast<RectMask*>(c.get())) {
            if (auto* rect = dynamic_cast<RectTransform*>(&object.transform())) {
                Rect2D r = rect->GetScreenRect();
                state.clip = state.clipped ? state.clip.Intersect(r) : r;
                state.clipped = true;
            }
        }
    }
    for (const auto& c : object.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()))
            out.push_back({graphic, state.alpha, state.blocks && graphic->raycastTarget, state.clipped, state.clip});
    }
    for (Transform* child : object.transform().children())
        if (child->object().IsAlive()) Walk(child->object(), state, false, out);
}

}  // namespace

void UiSystem::CollectGraphics(Canvas& canvas, std::vector<DrawItem>& out) const {
    WalkState state{1.0f, true, false, {}};
    if (Transform* parent = canvas.transform().parent()) {
        state.alpha = CanvasGroup::AlphaAt(parent->object());
        state.blocks = CanvasGroup::BlocksRaycastsAt(parent->object());
    }
    Walk(canvas.object(), state, true, out);
}

void UiSystem::Emit(DrawList2D& list) {
    for (Canvas* canvas : Canvases()) {
        items_.clear();
        CollectGraphics(*canvas, items_);
        for (const DrawItem& item : items_) EmitItem(item, list);
    }
}

void UiSystem::EmitItem(const DrawItem& item, DrawList2D& list) {
    Graphic& graphic = *item.graphic;
    RectTransform* rect = graphic.rectTransform();
    if (!rect) {
        if (!graphic.missingRectReported_) {
            graphic.missingRectReported_ = true;
            LogWarning(Format("[UI] {0}: {1} is on an object without a rect transform (add \"rect\" to it); not drawn",
                              graphic.object().Path(), graphic.TypeName()));
        }
        return;
    }
    Color color = graphic.DrawColor(item.alpha);
    if (color.a <= 0.0f) return;
    mesh_.Clear();
    graphic.BuildMesh(mesh_, color);
    if (mesh_.indices.empty()) return;

    const glm::mat4 m = rect->CanvasMatrix();
    const float height = static_cast<float>(Screen::height());
    auto place = [&](glm::vec2 p) {
        glm::vec4 q = m * glm::vec4(p, 0.0f, 1.0f);
        return glm::vec2(q.x, height - q.y);
    };
    if (item.clipped) list.PushClip(item.clip);
    for (const auto& c : graphic.object().components()) {
        auto* shadow = dynamic_cast<Shadow*>(c.get());
        if (!shadow || !shadow->IsAlive() || !shadow->enabled()) continue;
        placed_.clear();
        for (const Vertex2D& v : mesh_.vertices) {
            Color sc = shadow->effectColor;
            sc.a *= shadow->useGraphicAlpha ? v.color.a : item.alpha;
            placed_.push_back({place(v.position + shadow->effectDistance), v.uv, sc});
        }
        list.AddTriangles(mesh_.texture, placed_, mesh_.indices);
    }
    placed_.clear();
    for (const Vertex2D& v : mesh_.vertices) placed_.push_back({place(v.position), v.uv, v.color});
    list.AddTriangles(mesh_.texture, placed_, mesh_.indices);
    if (item.clipped) list.PopClip();
}

bool UiSystem::TakesInput(const Canvas& canvas) {
    for (const Transform* t = &canvas.transform(); t; t = t->parent()) {
        const SceneObject& o = t->object();
        if (!o.GetComponent<Canvas>()) continue;
        if (auto* raycaster = o.GetComponent<GraphicRaycaster>(); raycaster && raycaster->enabled()) return true;
    }
    return false;
}

void UiSystem::RaycastWalk(glm::vec2 screenPoint, std::vector<Graphic*>* all, Graphic** first) {
    const auto& canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!TakesInput(**it)) continue;
        items_.clear();
        CollectGraphics(**it, items_);
        for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
            if (!item->raycastable) continue;
            if (item->clipped && !item->clip.Contains(screenPoint)) continue;
            if (!item->graphic->HitTest(screenPoint)) continue;
            if (first) {
                *first = item->graphic;
                return;
            }
            all->push_back(item->graphic);
        }
    }
}

void UiSystem::RaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& out) {
    out.clear();
    RaycastWalk(screenPoint, &out, nullptr);
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
    Graphic* hit = nullptr;
    RaycastWalk(screenPoint, nullptr, &hit);
    return hit;
}

}  // namespace engine
