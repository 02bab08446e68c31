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
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/graphic.h"

namespace engine {

class Canvas;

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
    // Appends every canvas's graphics to the list (does not clear it).
    void Emit(DrawList2D& list);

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
    void EmitItem(const DrawItem& item, DrawList2D& list);
    // Topmost first: into all, or only the first into *first.
    void RaycastWalk(glm::vec2 screenPoint, std::vector<Graphic*>* all, Graphic** first);
    static bool TakesInput(const Canvas& canvas);

    DrawList2D* target_ = nullptr;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<std::vector<int>> orderKeys_;
    std::vector<std::pair<Canvas*, std::vector<int>*>> keyedScratch_;
    std::vector<DrawItem> items_;
    UiMesh mesh_;
    std::vector<Vertex2D> placed_;
};

}  // namespace engine
