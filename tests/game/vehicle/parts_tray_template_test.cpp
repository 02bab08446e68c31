// The authored tray (assets/ui/parts_tray): it loads cleanly, its parts are
// wired, and on every screen shape a visual placed for a slot is seen at the
// middle of that slot.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/ui_touch_handler.h"
#include "game/world/camera_controller.h"

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
    // GoogleTest finds this overload by argument lookup and prints the case's name in place of its
    // raw bytes.
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class PartsTrayTemplate : public ::testing::TestWithParam<ScreenCase> {
protected:
    engine::World world;
};

TEST_P(PartsTrayTemplate, a_visual_placed_for_a_slot_is_seen_at_the_slots_middle) {
    world.MakeCurrent();
    // The size is set before the canvas, its scaler and the tray are created, so that they are
    // laid out for this case's screen.
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    auto* cameraObject = world.CreateObject("Main Camera");
    cameraObject->transform().SetPosition({-0.5f, 6.44f, -19.41f});
    cameraObject->transform().SetEulerAngles({14.0f, 0.0f, 0.0f});
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->AddComponent<Kestova::CameraController>();
    auto* canvasObject = world.CreateObject("MainCanvas");
    canvasObject->UseTransform<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasScaler>();

    engine::LogCapture log;
    const engine::SceneObject* source = engine::Assets::Main().Template("ui/parts_tray");
    ASSERT_NE(source, nullptr);
    engine::SceneObject* root = engine::Instantiate(*source, &canvasObject->transform(), &world);
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty log.
    ASSERT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;

    auto* tray = root->GetComponent<Kestova::SlotsController>();
    auto* touch = root->GetComponent<Kestova::UITouchHandler>();
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(touch, nullptr);
    // The reference must lead to the tray of this copy, not to the one in the template it was made
    // from.
    EXPECT_EQ(touch->slotsController.Get(), tray);
    ASSERT_NE(tray->slotsParent.Get(), nullptr);
    // The loop below indexes slots 0 to 4, so a wrong count has to end the test here.
    ASSERT_EQ(tray->slots.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(tray->slots[i].Get(), nullptr);
        // The check is a round trip: the tray turns a slot into a world position, and the camera
        // turns that back into pixels. A slot starting at x = 100 and 200 wide must show its
        // visual at x = 200, within one pixel.
        glm::vec3 visual = tray->GetPositionInSlot(i);
        engine::Rect2D slot = tray->slots[i]->object().UseTransform<engine::RectTransform>().GetScreenRect();
        glm::vec2 seen = camera->WorldToPointerPosition(visual);
        EXPECT_NEAR(seen.x, slot.x + slot.width * 0.5f, 1.0f) << "slot " << i;
        EXPECT_NEAR(seen.y, slot.y + slot.height * 0.5f, 1.0f) << "slot " << i;
    }
}

// Height to width runs from about 1.33 (tablet) through 1.78 to 2.22 (tall_phone), so a placement
// that suits only one shape fails in another case.
INSTANTIATE_TEST_SUITE_P(Screens, PartsTrayTemplate,
                         ::testing::Values(ScreenCase{"phone", 1080, 1920}, ScreenCase{"tall_phone", 1080, 2400},
                                           ScreenCase{"tablet", 1536, 2048}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
