/*
 * Draws the active canvases in order and finds the graphics under a screen point. Each frame fits
 * the canvases to the screen, then Emit brings each canvas's cache up to date: the flattened tree
 * when the hierarchy changed, then placement, opacity and clips, then meshes and their screen
 * vertices. The caches hold plain pointers into the scene, so their versions have to be checked
 * before those are followed. Raycasts do not use the caches but walk the tree afresh, so a rule
 * about what is visible has to go into both Walk and WalkInto.
 */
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
    // Stands for no known version, so the next Canvases call builds its list again even if the
    // hierarchy's version did not move.
    orderVersion_ = ~std::uint64_t{0};
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    orderVersion_ = ~std::uint64_t{0};
}

void UiSystem::LateUpdate(World& world) {
    RefreshLayout();
    DrawList2D& list = drawList();
    // Runs even when nobody wants the draw list, because some graphics fill shared state while
    // they build.
    Emit(list, list.wanted());
}

void UiSystem::RefreshLayout() {
    for (Canvas* canvas : canvases_)
        if (canvas->isActiveAndEnabled()) canvas->FitToScreen();
    SafeArea::Refresh();
}

namespace {

// Sibling indices from the scene root down to the object: hierarchy order.
void HierarchyKey(const Transform& t, std::vector<int>& key) {
    // An object with sibling index 2 under a root with index 1 gets {1, 2}; comparing such keys
    // element by element gives the order of a depth-first walk.
    key.clear();
    for (const Transform* p = &t; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
}

}  // namespace

// Returns the member sorted_, which each call rewrites, so the result must not be kept across
// another call.
const std::vector<Canvas*>& UiSystem::Canvases() {
    // Which canvases draw and their hierarchy order change only with the
    // hierarchy; their sorting orders are fields, read every time.
    const std::uint64_t version = canvases_.empty() ? 0 : canvases_.front()->world().hierarchyVersion();
    if (version != orderVersion_) {
        orderVersion_ = version;
        sorted_.clear();
        for (Canvas* canvas : canvases_)
            if (canvas->isActiveAndEnabled()) sorted_.push_back(canvas);
        // Grown before the loop and not inside it, because active_ keeps pointers to the elements
        // and a resize would leave them dangling.
        if (orderKeys_.size() < sorted_.size()) orderKeys_.resize(sorted_.size());
        active_.clear();
        for (std::size_t i = 0; i < sorted_.size(); ++i) {
            HierarchyKey(sorted_[i]->transform(), orderKeys_[i]);
            active_.emplace_back(sorted_[i], &orderKeys_[i]);
        }
    }
    auto& keyed = keyedScratch_;  // kept between frames: sorting every frame allocates nothing
    // The copy is what gets sorted; active_ keeps its pairs for later calls under the same
    // hierarchy version.
    keyed.assign(active_.begin(), active_.end());
    sorted_.resize(keyed.size());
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

// What an object hands down to its children. It is passed by value, so a group or mask affects its
// own subtree and not its siblings. clip means something only while clipped is true.
struct WalkState {
    float alpha;
    bool blocks;
    bool clipped;
    Rect2D clip;
};

// Appends graphics in drawing order, an object before its children, so reading the list backwards
// meets the topmost first.
void Walk(SceneObject& object, WalkState state, bool isCanvas, std::vector<UiSystem::DrawItem>& out) {
    if (!object.activeSelf()) return;
    // An inner canvas draws on its own; a disabled one hides everything under it (a page switched off).
    if (!isCanvas && object.GetComponent<Canvas>()) return;
    // Groups and masks are gathered before the graphics are listed, so a mask placed after an
    // image on the same object still clips that image.
    for (const auto& c : object.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
            state.alpha *= group->alpha;
            state.blocks = state.blocks && group->blocksRaycasts;
        } else if (dynamic_cast<RectMask*>(c.get())) {
            if (auto* rect = dynamic_cast<RectTransform*>(&object.transform())) {
                Rect2D r = rect->GetScreenRect();
                // Nested masks leave only the part they share.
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
    // Groups above an inner canvas still fade it and switch off its raycasts, but clips do not
    // carry over: the state starts unclipped.
    if (Transform* parent = canvas.transform().parent()) {
        state.alpha = CanvasGroup::AlphaAt(parent->object());
        state.blocks = CanvasGroup::BlocksRaycastsAt(parent->object());
    }
    Walk(canvas.object(), state, true, out);
}

void UiSystem::DropCaches() {
    caches_.clear();
    // Meshes live in the graphics, not in the caches. Raising the epoch makes RefreshMesh rebuild
    // them even where their keys still match.
    ++epoch_;
}

// The reference is good until the next call, which may drop or add caches.
UiSystem::CanvasCache& UiSystem::CacheFor(Canvas& canvas) {
    // Caches of canvases that went away are dropped here, while their pointers are only compared.
    std::erase_if(caches_, [&](const CanvasCache& c) {
        return std::find(canvases_.begin(), canvases_.end(), c.canvas) == canvases_.end();
    });
    for (CanvasCache& cache : caches_)
        if (cache.canvas == &canvas) return cache;
    caches_.emplace_back().canvas = &canvas;
    return caches_.back();
}

// Flattens the tree depth first, so a parent's node comes before those of its children.
// UpdateNodes relies on that order to read a parent that is already up to date.
void UiSystem::WalkInto(SceneObject& object, int parent, bool isCanvas, CanvasCache& cache) {
    if (!object.activeSelf()) return;
    // An inner canvas draws on its own; a disabled one hides everything under it (a page switched off).
    if (!isCanvas && object.GetComponent<Canvas>()) return;
    const int index = static_cast<int>(cache.nodes.size());
    // This reference must not be used after the recursion below, which can move the nodes as the
    // array grows; children get the index instead.
    Node& node = cache.nodes.emplace_back();
    node.transform = &object.transform();
    node.rect = dynamic_cast<RectTransform*>(node.transform);
    node.parent = parent;
    // For a root canvas index is 0 and this gives -1, the end of the chain.
    node.chainParent = parent >= 0 ? parent : index - 1;  // the canvas continues the chain above it
    node.groupBegin = static_cast<std::uint32_t>(cache.groups.size());
    for (const auto& c : object.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get()))
            cache.groups.push_back(group);
        else if (dynamic_cast<RectMask*>(c.get()) && node.rect)
            ++node.masks;
    }
    // Closed before the children are walked, so the range holds this object's groups and no
    // others.
    node.groupEnd = static_cast<std::uint32_t>(cache.groups.size());
    // Shadows are gathered ahead of the graphics, so each graphic on the object gets the whole
    // range, whatever the order of the components.
    const auto shadowBegin = static_cast<std::uint32_t>(cache.shadows.size());
    for (const auto& c : object.components())
        if (auto* shadow = dynamic_cast<Shadow*>(c.get()); shadow && c->IsAlive() && c->enabled())
            cache.shadows.push_back(shadow);
    const auto shadowEnd = static_cast<std::uint32_t>(cache.shadows.size());
    for (const auto& c : object.components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        if (auto* graphic = dynamic_cast<Graphic*>(c.get())) cache.entries.push_back({graphic, index, shadowBegin, shadowEnd});
    }
    for (Transform* child : object.transform().children())
        if (child->object().IsAlive()) WalkInto(child->object(), index, false, cache);
}

// Records which objects, groups, shadows and graphics take part. Values such as alpha or a
// shadow's colour are not copied here but read each frame, so changing them needs no new walk.
void UiSystem::BuildCache(Canvas& canvas, CanvasCache& cache) {
    cache.aboveGroups.clear();
    cache.nodes.clear();
    cache.entries.clear();
    cache.groups.clear();
    cache.shadows.clear();
    for (Transform* t = canvas.transform().parent(); t; t = t->parent())
        for (const auto& c : t->object().components())
            if (c->IsAlive() && c->enabled())
                if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) cache.aboveGroups.push_back(group);
    // The transforms between an inner canvas and its root canvas place it too, root side first.
    const Transform* stop = &canvas.rootCanvas().transform();
    std::vector<Transform*>& above = aboveScratch_;
    above.clear();
    for (Transform* t = &canvas.transform(); t && t != stop; t = t->parent()) above.push_back(t);
    // Stops before element 0, the canvas itself, which WalkInto adds. With canvas C under B under
    // A under the root canvas, above is {C, B, A}; A and B become nodes 0 and 1, and C follows as
    // node 2 with chainParent 1.
    for (std::size_t i = above.size(); i-- > 1;) {
        Node& node = cache.nodes.emplace_back();
        node.transform = above[i];
        node.chainParent = static_cast<int>(cache.nodes.size()) - 2;
        // These nodes only lend their matrix; UpdateNodes skips opacity and clipping for them.
        node.drawn = false;
    }
    const std::size_t canvasNode = cache.nodes.size();
    // Adds no node when the canvas object is inactive, hence the size check that follows.
    WalkInto(canvas.object(), -1, true, cache);
    // A root canvas's own transform is where placement starts (its scale is applied on its own).
    if (canvasNode < cache.nodes.size()) cache.nodes[canvasNode].stop = above.empty();
    cache.subtreeVersion = canvas.object().subtreeVersion();
    cache.pathVersion = canvas.object().pathVersion();
    cache.built = true;
    // No screen has this height, so the next UpdateNodes treats every node as moved.
    cache.height = -1;
}

void UiSystem::UpdateNodes(CanvasCache& cache) {
    const int height = Screen::height();
    const float scale = cache.canvas->scaleFactor();
    // Scale and screen height enter the placement of every node, so a change in either one moves
    // them all.
    const bool all = cache.height != height || cache.scale != scale;
    cache.height = height;
    cache.scale = scale;
    float aboveAlpha = 1.0f;
    bool aboveBlocks = true;
    for (const CanvasGroup* g : cache.aboveGroups) {
        aboveAlpha *= g->alpha;
        aboveBlocks = aboveBlocks && g->blocksRaycasts;
    }
    for (Node& node : cache.nodes) {
        const Transform& t = *node.transform;
        const bool changed = !node.localValid || t.localPosition() != node.position ||
                             t.localRotation() != node.rotation || t.localScale() != node.scale;
        if (changed) {
            node.position = t.localPosition();
            node.rotation = t.localRotation();
            node.scale = t.localScale();
            node.local = t.localMatrix();
            node.localValid = true;
        }
        // Movement spreads down the chain. The chain parent sits earlier in the array, so its flag
        // is already this frame's.
        node.moved = all || changed || (node.chainParent >= 0 && cache.nodes[node.chainParent].moved);
        if (node.moved) node.matrixValid = false;
        if (!node.drawn) continue;
        const Node* up = node.parent >= 0 ? &cache.nodes[node.parent] : nullptr;
        // Opacity multiplies down the tree: a parent at 0.5 and an own group at 0.4 give 0.2.
        node.alpha = up ? up->alpha : aboveAlpha;
        node.blocks = up ? up->blocks : aboveBlocks;
        node.clipped = up && up->clipped;
        if (up) node.clip = up->clip;
        for (std::uint32_t i = node.groupBegin; i < node.groupEnd; ++i) {
            node.alpha *= cache.groups[i]->alpha;
            node.blocks = node.blocks && cache.groups[i]->blocksRaycasts;
        }
        if (node.masks > 0) {
            // A mask can change size without its transform moving, so its local rect is compared
            // as well.
            if (node.moved || !(node.rect->rect() == node.maskLocal)) {
                node.maskLocal = node.rect->rect();
                // The matrix can be asked for here because the local matrices of this node and its
                // ancestors were refreshed earlier in the loop.
                node.maskRect = node.rect->ScreenRectFor(NodeMatrix(cache, static_cast<int>(&node - cache.nodes.data())));
            }
            const Rect2D& r = node.maskRect;
            for (int i = 0; i < node.masks; ++i) {
                node.clip = node.clipped ? node.clip.Intersect(r) : r;
                node.clipped = true;
            }
        }
    }
}

// Worked out on first use and kept until UpdateNodes finds the node moved, so nodes without
// graphics or masks cost no products. Call it only after UpdateNodes has reached the node.
const glm::mat4& UiSystem::NodeMatrix(CanvasCache& cache, int index) {
    Node& node = cache.nodes[static_cast<std::size_t>(index)];
    if (node.matrixValid) return node.matrix;
    // The same products, in the same order, as RectTransform::CanvasMatrix.
    glm::mat4 m(1.0f);
    // Each ancestor's matrix goes in front: child C in parent P gives P * C, so a point passes
    // through C first. The walk ends before the node marked stop.
    for (int k = index; k >= 0 && !cache.nodes[static_cast<std::size_t>(k)].stop;
         k = cache.nodes[static_cast<std::size_t>(k)].chainParent)
        m = cache.nodes[static_cast<std::size_t>(k)].local * m;
    // The canvas scale stands leftmost and so applies last, to the finished placement.
    node.matrix = glm::scale(glm::mat4(1.0f), glm::vec3(cache.scale, cache.scale, cache.scale)) * m;
    node.matrixValid = true;
    return node.matrix;
}

// Brings the graphic's mesh up to date and tells whether there is anything to draw. It rebuilds
// when the key or epoch differs, recolours when only the colour does, and otherwise leaves the
// mesh as it is.
bool UiSystem::RefreshMesh(const Entry& entry, const Node& node) {
    Graphic& graphic = *entry.graphic;
    RectTransform* rect = node.rect;
    if (!rect) {
        if (!graphic.missingRectReported_) {
            // Remembered on the graphic, so the warning does not come back every frame.
            graphic.missingRectReported_ = true;
            LogWarning(Format("[UI] {0}: {1} is on an object without a rect transform (add \"rect\" to it); not drawn",
                              graphic.object().Path(), graphic.TypeName()));
        }
        return false;
    }
    const Color color = graphic.DrawColor(node.alpha);
    // A fully transparent graphic keeps its old mesh; the key comparison catches up once it shows
    // again.
    if (color.a <= 0.0f) return false;
    MeshKey& key = keyScratch_;
    key.Clear();
    const bool keyed = graphic.WriteMeshKey(key);
    // Added for every graphic, so a new size or pivot rebuilds the mesh even where the graphic's
    // own key leaves them out, as Text does.
    key(rect->rect())(rect->pivot());
    if (!keyed || graphic.meshEpoch_ != epoch_ || !(key == graphic.meshKey_)) {
        graphic.mesh_.Clear();
        graphic.BuildMesh(graphic.mesh_, color);
        // Swapped, not copied, which leaves the old key in the scratch; that is why each user
        // clears it first.
        graphic.meshKey_.swap(key);
        graphic.meshColor_ = color;
        // Epoch 0 marks a mesh without a key, which EmitEntry then places anew each time.
        graphic.meshEpoch_ = keyed ? epoch_ : 0;
        ++graphic.meshStamp_;
    } else if (!(color == graphic.meshColor_)) {
        // Every vertex gets the same colour, so a graphic that writes a key cannot keep several
        // colours in its mesh.
        for (Vertex2D& v : graphic.mesh_.vertices) v.color = color;
        graphic.meshColor_ = color;
        // The stamp is part of the key in EmitEntry, so raising it makes the screen vertices
        // follow the mesh.
        ++graphic.meshStamp_;
    }
    return !graphic.mesh_.indices.empty();
}

void UiSystem::EmitEntry(CanvasCache& cache, const Entry& entry, DrawList2D& list) {
    Graphic& graphic = *entry.graphic;
    const Node& node = cache.nodes[static_cast<std::size_t>(entry.node)];
    const UiMesh& mesh = graphic.mesh_;
    const glm::mat4& m = NodeMatrix(cache, entry.node);
    MeshKey& key = keyScratch_;
    key.Clear();
    // All that the screen vertices depend on: the mesh's state, the matrix, the height used to
    // flip y, and the opacity a shadow may take.
    key(graphic.meshStamp_)(graphic.meshEpoch_)(m)(cache.height)(node.alpha);
    for (std::uint32_t i = entry.shadowBegin; i < entry.shadowEnd; ++i) {
        const Shadow& s = *cache.shadows[i];
        key(s.effectColor)(s.effectDistance)(s.useGraphicAlpha);
    }
    const std::size_t n = mesh.vertices.size();
    if (graphic.meshEpoch_ == 0 || !(key == graphic.placedKey_)) {
        graphic.placedKey_.swap(key);
        const float height = static_cast<float>(cache.height);
        auto place = [&](glm::vec2 p) {
            glm::vec4 q = m * glm::vec4(p, 0.0f, 1.0f);
            // Canvas y points up and the draw list's down: at height 1080 a y of 100 becomes 980.
            return glm::vec2(q.x, height - q.y);
        };
        graphic.placed_.clear();
        // Shadows go in first and so lie behind the graphic, each as a full copy of the vertices.
        for (std::uint32_t i = entry.shadowBegin; i < entry.shadowEnd; ++i) {
            const Shadow& shadow = *cache.shadows[i];
            for (const Vertex2D& v : mesh.vertices) {
                Color sc = shadow.effectColor;
                // The vertex alpha came from DrawColor, which was already given the node's alpha,
                // so the two are alternatives and not multiplied together.
                sc.a *= shadow.useGraphicAlpha ? v.color.a : node.alpha;
                // The distance is added before the matrix, so the shadow's offset scales and turns
                // with the graphic.
                graphic.placed_.push_back({place(v.position + shadow.effectDistance), v.uv, sc});
            }
        }
        for (const Vertex2D& v : mesh.vertices) graphic.placed_.push_back({place(v.position), v.uv, v.color});
    }
    if (node.clipped) list.PushClip(node.clip);
    const std::span<const Vertex2D> placed(graphic.placed_);
    // Each block of n vertices is one copy and reuses the mesh's indices. Two shadows of a
    // 4-vertex mesh give blocks at 0, 4 and 8, the graphic itself last.
    for (std::size_t at = 0; at < placed.size(); at += n) list.AddTriangles(mesh.texture, placed.subspan(at, n), mesh.indices);
    if (node.clipped) list.PopClip();
}

void UiSystem::Emit(DrawList2D& list, bool draw) {
    for (Canvas* canvas : Canvases()) {
        CanvasCache& cache = CacheFor(*canvas);
        // Only a change under the canvas, or on it or above it, can change what its walk finds.
        const SceneObject& object = canvas->object();
        // Comes before anything follows the cache's pointers, which may refer to objects that are
        // gone once a version has changed.
        if (!cache.built || cache.subtreeVersion != object.subtreeVersion() ||
            cache.pathVersion != object.pathVersion())
            BuildCache(*canvas, cache);
        UpdateNodes(cache);
        for (const Entry& entry : cache.entries) {
            if (!draw && !entry.graphic->fillsSharedState()) continue;
            // Must run before EmitEntry, which reads the mesh and stamp it leaves on the graphic.
            if (!RefreshMesh(entry, cache.nodes[static_cast<std::size_t>(entry.node)])) continue;
            if (draw) EmitEntry(cache, entry, list);
        }
    }
}

// An enabled raycaster on any canvas up the chain is enough, so an inner canvas takes input
// through its root's. A raycaster on an object without a canvas does not count.
bool UiSystem::TakesInput(const Canvas& canvas) {
    for (const Transform* t = &canvas.transform(); t; t = t->parent()) {
        const SceneObject& o = t->object();
        if (!o.GetComponent<Canvas>()) continue;
        if (auto* raycaster = o.GetComponent<GraphicRaycaster>(); raycaster && raycaster->enabled()) return true;
    }
    return false;
}

// Goes from the topmost graphic down. With first set it stops at the first hit and all may be
// null; otherwise all must be given and collects every hit.
void UiSystem::RaycastWalk(glm::vec2 screenPoint, bool margins, std::vector<Graphic*>* all, Graphic** first) {
    const auto& canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!TakesInput(**it)) continue;
        items_.clear();
        CollectGraphics(**it, items_);
        for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
            if (!item->raycastable) continue;
            // The part of a graphic that a mask cuts away takes no hits.
            if (item->clipped && !item->clip.Contains(screenPoint)) continue;
            if (margins ? !item->graphic->HitTestMargin(screenPoint) : !item->graphic->HitTest(screenPoint)) continue;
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
    RaycastWalk(screenPoint, false, &out, nullptr);
    // Appends after the first pass, so hits on a graphic's own rect come ahead of those on grown
    // areas, even from a canvas drawn above.
    RaycastWalk(screenPoint, true, &out, nullptr);
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
    Graphic* hit = nullptr;
    RaycastWalk(screenPoint, false, nullptr, &hit);
    // Only a tap that lands on no graphic's own rect falls to the grown hit areas.
    if (!hit) RaycastWalk(screenPoint, true, nullptr, &hit);
    return hit;
}

}  // namespace engine
