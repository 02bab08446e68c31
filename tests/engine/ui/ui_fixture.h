/*
 * Lets interface tests state positions as they appear on the screen and read back what was drawn.
 * Objects are made under a canvas, pointer events go straight to the world's event system, and
 * Draw turns the current state into vertices in the list. GoogleTest builds a new fixture for each
 * test, so world and list start fresh, while the static screen size has to be set again.
 */
#pragma once
// A world with one screen-space canvas on a 1080x1920 screen, drawing into a
// list of its own, and helpers to place interface objects by screen pixels.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

class UiFixture : public ::testing::Test {
public:
    UiFixture() {
        // Set before the canvas is made, and needed in each test because an earlier one may have
        // left another size.
        engine::Screen::SetSize(1080, 1920);
        engine::UiSystem::Of(world).SetDrawList(&list);
        canvas = MakeCanvas("Canvas", 0);
    }

    engine::SceneObject* MakeCanvas(const std::string& name, int sortingOrder, bool raycaster = true) {
        engine::SceneObject* object = world.CreateObject(name);
        object->UseTransform<engine::RectTransform>();
        object->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        if (raycaster) object->AddComponent<engine::GraphicRaycaster>();
        return object;
    }

    // An object whose rect covers x, y, w, h screen pixels (from the top-left) under a canvas at scale 1.
    engine::SceneObject* MakeRect(engine::SceneObject* parent, const std::string& name, float x, float y, float w,
                                  float h) {
        engine::SceneObject* object = world.CreateObject(name, &parent->transform());
        auto& rect = object->UseTransform<engine::RectTransform>();
        // Anchors and pivot all sit at the top-left corner (0, 1), so the position is that of the
        // rect's own top-left corner. The y axis points up here: a y of 200 is passed as -200.
        // Both count from the parent's corner, so they are screen pixels only under a parent that
        // fills the screen.
        rect.SetLayout({0, 1}, {0, 1}, {0, 1}, {w, h}, {x, -y});
        return object;
    }

    engine::Image* MakeImage(engine::SceneObject* parent, const std::string& name, float x, float y, float w, float h,
                             engine::Color color = engine::Color::White()) {
        engine::Image* image = MakeRect(parent, name, x, y, w, h)->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }

    void Pointer(engine::PointerPhase phase, float x, float y) {
        engine::EventSystem::Of(world).OnPointerEvent({phase, {x, y}});
    }
    // Press and release at one point, with no tick or movement between them.
    void Tap(float x, float y) {
        Pointer(engine::PointerPhase::Down, x, y);
        Pointer(engine::PointerPhase::Up, x, y);
    }

    // Draws the interface as a frame's late update does.
    void Draw() {
        list.Clear();
        // Layout comes before Emit, so that rects changed since the last frame are drawn where
        // they now belong.
        engine::UiSystem::Of(world).RefreshLayout();
        engine::UiSystem::Of(world).Emit(list);
    }

    engine::World world;
    engine::DrawList2D list;
    engine::SceneObject* canvas = nullptr;
};

// Compares the four fields one by one, each with its own allowance of eps. A NaN fails, since no
// comparison with it holds.
inline ::testing::AssertionResult RectNear(const engine::Rect2D& a, const engine::Rect2D& b, float eps = 0.05f) {
    if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.width - b.width) <= eps &&
        std::abs(a.height - b.height) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height
                                         << ") vs (" << b.x << ", " << b.y << ", " << b.width << ", " << b.height
                                         << ")";
}

}  // namespace ui_test
