#pragma once
// The interface system of a world: keeps the canvases, lays them out for the
// screen, draws them into the 2D draw list after the late update, and answers
// what is under a screen point for pointer input.
//
// Drawing order: canvases by sortingOrder, equal orders in hierarchy order;
// inside a canvas parents before children and earlier siblings before later
// ones, so the last drawn is on top. A graphic's alpha is multiplied by every
// canvas group above it; a graphic whose alpha comes to 0 is not drawn (it
// still takes pointer input).
//
// What a canvas draws is kept between frames: the walk over its hierarchy
// (objects, groups, masks, graphics, shadows) until the world's hierarchy
// changes, each graphic's mesh until its key (graphic.h) or colour changes,
// and its placed vertices until the mesh, the transforms above it, the scale
// or the screen change. In frames nobody draws (DrawList2D::wanted() false)
// only meshes that fill shared state are kept up to date (texts fill the font
// atlas in the same order as when every frame is drawn); nothing is placed or
// listed.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Shadow;

class UiSystem : public WorldSystem {
public:
    // The world's interface system, made on first use.
    static UiSystem& Of(World& world) { return world.GetOrAddSystem<UiSystem>(); }

    // Lays out and draws this frame's interface into drawList().
    void LateUpdate(World& world) override;

    // Where LateUpdate draws: DrawList2D::Main() unless set (tests give their own; null restores).
    void SetDrawList(DrawList2D* list) { target_ = list; }
    DrawList2D& drawList() const { return target_ ? *target_ : DrawList2D::Main(); }

    // Fits root canvases to the screen and safe-area pages to the safe area.
    void RefreshLayout();
    // Appends every canvas's graphics to the list (does not clear it); with draw false it only brings the
    // kept meshes that fill shared state up to date.
    void Emit(DrawList2D& list, bool draw = true);
    // Forgets everything kept: the next Emit walks and builds afresh (tests compare the two).
    void DropCaches();

    // Enabled canvases of active objects in drawing order; valid until the next call.
    const std::vector<Canvas*>& Canvases();

    struct DrawItem {
        Graphic* graphic = nullptr;
        float alpha = 1.0f;        // product of the canvas groups above
        bool raycastable = false;  // a raycast target and no group above blocks raycasts
        bool clipped = false;
        Rect2D clip;               // screen rectangle of the masks above, when clipped
    };
    // The graphics one canvas draws, in drawing order; inner canvases draw on their own (a disabled one
    // draws nothing, nor does anything under it) and are left out.
    void CollectGraphics(Canvas& canvas, std::vector<DrawItem>& out) const;

    // The topmost graphic taking pointer input at the screen point (pixels from
    // the top-left), over canvases that have a GraphicRaycaster (on them or on
    // a canvas above); null when none.
    Graphic* Raycast(glm::vec2 screenPoint);
    // Every such graphic under the point, topmost first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<Graphic*>& out);

    // Canvas bookkeeping (Canvas calls these when enabled and disabled).
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    // One object of a canvas's walk. Nodes above the canvas up to its root
    // canvas come first (only their transforms count: they place it).
    struct Node {
        Transform* transform = nullptr;
        RectTransform* rect = nullptr;  // null: a plain transform
        int parent = -1;                // the node above in the walk (-1: the canvas's own groups above)
        int chainParent = -1;           // the next transform towards the root canvas (-1: none)
        bool stop = false;              // the root canvas itself: placement starts below it
        bool drawn = true;              // false: above the canvas, only placement
        std::uint32_t groupBegin = 0, groupEnd = 0;
        int masks = 0;
        // Per frame.
        float alpha = 1.0f;
        bool blocks = true;
        bool clipped = false;
        Rect2D clip;
        LocalRect maskLocal;            // the mask's rect when maskRect was worked out
        Rect2D maskRect;
        bool moved = true;              // this or a transform above changed since last frame
        bool localValid = false;
        bool matrixValid = false;
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat4 local{1.0f};
        glm::mat4 matrix{1.0f};         // own space → screen pixels, y up
    };
    struct Entry {
        Graphic* graphic = nullptr;
        int node = 0;
        std::uint32_t shadowBegin = 0, shadowEnd = 0;
    };
    struct CanvasCache {
        Canvas* canvas = nullptr;
        // The canvas object's versions when walked: the walk covers its subtree and what is above it.
        std::uint64_t subtreeVersion = 0, pathVersion = 0;
        bool built = false;
        int height = -1;
        float scale = 0.0f;
        std::vector<CanvasGroup*> aboveGroups;  // on the canvas's parents, nearest first
        std::vector<Node> nodes;
        std::vector<Entry> entries;
        std::vector<CanvasGroup*> groups;
        std::vector<Shadow*> shadows;
    };
    CanvasCache& CacheFor(Canvas& canvas);
    void BuildCache(Canvas& canvas, CanvasCache& cache);
    void WalkInto(SceneObject& object, int parent, bool isCanvas, CanvasCache& cache);
    void UpdateNodes(CanvasCache& cache);
    const glm::mat4& NodeMatrix(CanvasCache& cache, int index);
    // Builds or recolours the entry's mesh when needed; false when it draws nothing.
    bool RefreshMesh(const Entry& entry, const Node& node);
    void EmitEntry(CanvasCache& cache, const Entry& entry, DrawList2D& list);
    // Topmost first: into all, or only the first into *first.
    // margins: test the grown hit areas outside the rects (Graphic::HitTestMargin) instead of the rects.
    void RaycastWalk(glm::vec2 screenPoint, bool margins, std::vector<Graphic*>* all, Graphic** first);
    static bool TakesInput(const Canvas& canvas);

    DrawList2D* target_ = nullptr;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<std::vector<int>> orderKeys_;
    std::vector<std::pair<Canvas*, std::vector<int>*>> keyedScratch_;
    std::vector<std::pair<Canvas*, std::vector<int>*>> active_;  // in canvases_ order, with their keys
    std::uint64_t orderVersion_ = ~std::uint64_t{0};             // the hierarchy version active_ was found at
    std::vector<DrawItem> items_;
    std::vector<CanvasCache> caches_;
    std::uint64_t epoch_ = 1;  // kept meshes of another epoch are stale (DropCaches)
    MeshKey keyScratch_;
    std::vector<Transform*> aboveScratch_;
};

}  // namespace engine
