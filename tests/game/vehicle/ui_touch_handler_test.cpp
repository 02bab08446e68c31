// Drag and drop through the touch handler: taps and drags on tray visuals and
// mounted parts, highlights, drops, swaps, and presses that must find nothing.
#include <functional>

#include "game/vehicle/tray_space.h"
#include "tests/game/vehicle/tray_fixture.h"

namespace tray_tests {
namespace {

// Press, DragTo and Release call the handler directly, while Run lets animations and following
// move on. What a test checks straight after an event must therefore happen inside that call; what
// it checks after Run may take frames.
class Touch : public TrayFixture {
public:
    // Two wheels may go on points 0 and 1, the fan only on point 3.
    void LoadBuild() { Load({0, 1, 3}, {{&wheelKind, {0, 1}}, {&fanKind, {3}}, {&wheelKind, {0, 1}}}); }
    glm::vec3 SnapPosition(int id) const { return Snap(id)->transform().position(); }
    void ExpectIdle() const {
        EXPECT_EQ(touch->Selected(), nullptr);
        EXPECT_FALSE(touch->SelectetIsPart());
        EXPECT_EQ(touch->ActiveSnap(), nullptr);
    }
    // Position and scale both have to recover, since a held visual grows towards 1.2. Meaningful
    // once the flight has ended, for which the tests allow 0.5 s.
    void ExpectInSlot(int visual) const {
        EXPECT_LT(glm::distance(Position(Visual(visual)), tray->GetPositionInSlot(visual)), 1e-4f);
        EXPECT_NEAR(Visual(visual)->localScale().x, 1.0f, 1e-4f);
    }
};

TEST_F(Touch, a_tap_on_a_visual_enlarges_it_and_flies_it_back_to_its_slot) {
    LoadBuild();
    const glm::vec3 slot = Position(Visual(0));
    Press(slot);
    EXPECT_EQ(touch->Selected(), Visual(0));
    EXPECT_FALSE(touch->SelectetIsPart());
    Run(0.25f);
    EXPECT_GT(Visual(0)->localScale().x, 1.05f) << "growing towards 1.2";
    Release(slot);
    ExpectIdle();
    Run(0.5f);
    ExpectInSlot(0);
    EXPECT_TRUE(Rover()->Parts().empty());
}

TEST_F(Touch, a_visual_dropped_on_a_highlighted_point_mounts_its_part_there) {
    LoadBuild();
    Press(Position(Visual(0)));
    Run(0.1f);
    DragTo(SnapPosition(1));
    EXPECT_EQ(touch->ActiveSnap(), Snap(1));
    EXPECT_FALSE(Snap(1)->isRed()) << "highlighted";
    Release(SnapPosition(1));
    ExpectIdle();
    ASSERT_EQ(Rover()->Parts().size(), 1u);
    EXPECT_EQ(Rover()->Parts()[0]->SnapPoint(), Snap(1));
    EXPECT_EQ(PartOn(1), &Rover()->Parts()[0]->transform());
    EXPECT_FALSE(Visual(0)->object().activeSelf());
}

TEST_F(Touch, a_visual_released_over_nothing_flies_back_and_leaves_no_highlight) {
    LoadBuild();
    Press(Position(Visual(0)));
    Run(0.1f);
    // Point 0 is highlighted first so that there is a highlight to lose; moving off it must clear
    // the highlight during the drag, before the release.
    DragTo(SnapPosition(0));
    DragTo({0.0f, 2.5f, 0.0f});
    EXPECT_EQ(touch->ActiveSnap(), nullptr);
    EXPECT_TRUE(Snap(0)->isRed());
    Release({0.0f, 2.5f, 0.0f});
    Run(0.5f);
    ExpectInSlot(0);
    EXPECT_TRUE(Rover()->Parts().empty());
}

TEST_F(Touch, a_drag_of_a_kind_not_allowed_on_a_point_does_not_highlight_it) {
    LoadBuild();
    Press(Position(Visual(1)));  // the fan
    Run(0.1f);                   // the drop targets are narrowed in the next frame
    DragTo(SnapPosition(0));
    EXPECT_EQ(touch->ActiveSnap(), nullptr);
    EXPECT_TRUE(Snap(0)->isRed());
    // The same drag then reaches the one point the fan may go to, which shows that point 0 was
    // refused for its kind and not because the drag finds no points at all.
    DragTo(SnapPosition(3));
    EXPECT_EQ(touch->ActiveSnap(), Snap(3));
}

TEST_F(Touch, dragging_from_one_point_onto_another_moves_the_highlight_and_shows_the_first_part_again) {
    LoadBuild();
    Mount(0, 0);
    engine::SceneObject& mounted = PartOn(0)->object();
    Press(Position(Visual(2)));
    Run(0.1f);
    DragTo(SnapPosition(0));
    EXPECT_FALSE(mounted.activeSelf()) << "the marker stands in for the part";
    // The handle of the marker's size animation. Drag events can keep arriving while the pointer
    // stays over one point; a restart would give a different handle, so equality means the
    // highlight was left alone.
    const engine::TweenCase grow = Snap(0)->spriteSizeCase();
    DragTo(SnapPosition(0));
    EXPECT_EQ(touch->ActiveSnap(), Snap(0));
    EXPECT_TRUE(Snap(0)->spriteSizeCase() == grow) << "the same point again starts nothing new";
    DragTo(SnapPosition(1));
    EXPECT_EQ(touch->ActiveSnap(), Snap(1));
    EXPECT_TRUE(mounted.activeSelf());
    EXPECT_TRUE(Snap(0)->isRed());
    EXPECT_FALSE(Snap(1)->isRed());
}

TEST_F(Touch, a_visual_released_over_an_occupied_allowed_point_swaps_the_parts) {
    LoadBuild();
    Mount(0, 0);
    Press(Position(Visual(2)));
    Run(0.1f);
    DragTo(SnapPosition(0));
    Release(SnapPosition(0));
    EXPECT_TRUE(Visual(0)->object().activeSelf()) << "the first wheel is back in the tray";
    EXPECT_FALSE(Visual(2)->object().activeSelf());
    ASSERT_EQ(Rover()->Parts().size(), 1u);
    EXPECT_EQ(PartOn(0), &Rover()->Parts()[0]->transform());
    Run(0.5f);
    ExpectInSlot(0);
}

TEST_F(Touch, a_tap_on_a_mounted_part_pops_its_visual_out_at_the_finger_then_flies_it_home) {
    LoadBuild();
    Mount(0, 0);
    engine::Transform* part = PartOn(0);
    Press(SnapPosition(0));
    EXPECT_EQ(touch->Selected(), part);
    EXPECT_TRUE(touch->SelectetIsPart());
    EXPECT_EQ(Rover()->Parts().size(), 1u) << "nothing happens before the release";
    Release(SnapPosition(0));
    ExpectIdle();
    EXPECT_TRUE(Rover()->Parts().empty());
    // Compared on screen and not in the world, because the visual may float at another depth than
    // the mount point and still has to cover the finger to within half a pixel.
    glm::vec2 finger = camera->WorldToPointerPosition(SnapPosition(0));
    EXPECT_LT(glm::distance(camera->WorldToPointerPosition(Position(Visual(0))), finger), 0.5f);
    EXPECT_EQ(Visual(0)->localScale(), glm::vec3(0.0f));
    // By 0.45 s the scale has gone from 0 to nearly 1.2 and the flight is running; 0.5 s later the
    // visual rests in its slot at scale 1, so a later reading would miss the pop.
    Run(0.45f);
    EXPECT_GT(Visual(0)->localScale().x, 1.15f) << "popped to 1.2";
    EXPECT_TRUE(tray->MoveCase().IsActive()) << "and on its way home";
    EXPECT_FALSE(part->object().activeSelf()) << "the part shrank back into its pool";
    Run(0.5f);
    ExpectInSlot(0);
    EXPECT_TRUE(Snap(0)->IsActive());
    EXPECT_TRUE(Snap(0)->isRed());
    EXPECT_EQ(PartOn(0), nullptr);
}

TEST_F(Touch, a_part_mounted_again_after_a_tap_can_be_tapped_again) {
    LoadBuild();
    Mount(0, 0);
    Press(SnapPosition(0));
    Release(SnapPosition(0));
    Run(1.0f);  // shrunk into its pool, visual home
    // This mount may draw a used object from the pool, so whatever the removal changed on the part
    // must be undone for a press to find it again.
    Press(Position(Visual(0)));
    Run(0.1f);
    DragTo(SnapPosition(0));
    Release(SnapPosition(0));
    Run(0.5f);
    Press(SnapPosition(0));
    EXPECT_EQ(touch->Selected(), PartOn(0));
    EXPECT_TRUE(touch->SelectetIsPart());
}

TEST_F(Touch, dragging_a_mounted_part_takes_it_off_and_its_visual_jumps_to_the_finger_then_follows) {
    LoadBuild();
    Mount(0, 0);
    Press(SnapPosition(0));
    const glm::vec3 first{0.5f, 2.0f, 0.0f};
    // The first drag step takes the part off, and the selection passes from the part to its visual
    // in the same call. In a tap, with no drag, the release does this.
    DragTo(first);
    EXPECT_EQ(touch->Selected(), Visual(0));
    EXPECT_FALSE(touch->SelectetIsPart());
    EXPECT_TRUE(Rover()->Parts().empty()) << "off the vehicle at once";
    glm::vec2 seen = camera->WorldToPointerPosition(Position(Visual(0)));
    EXPECT_LT(glm::distance(seen, camera->WorldToPointerPosition(first)), 0.5f) << "no easing on the first step";

    const glm::vec3 before = Position(Visual(0));
    DragTo({-0.5f, 2.0f, 0.0f});
    EXPECT_EQ(Position(Visual(0)), before) << "later steps follow frame by frame";
    const glm::vec3 carried = Kestova::CarriedPoint(camera->PointerPositionToRay(At({-0.5f, 2.0f, 0.0f}).position),
                                                    *camera);
    // One tick must close part of the gap: with 1 unit to go, between 0.3 and 0.9 units may
    // remain. The upper bound catches a visual that lags or stands still, the lower one a visual
    // that snaps to the finger.
    world.Tick(1.0f / 60.0f);
    const float gap = glm::distance(before, carried);
    EXPECT_LT(glm::distance(Position(Visual(0)), carried), gap * 0.9f);
    EXPECT_GT(glm::distance(Position(Visual(0)), carried), gap * 0.3f) << "smoothed, not a jump";
}

// A ten-step drag that stops: the visual comes to rest under the finger within a fifth of a second, at any
// frame rate (it once closed a quarter of the gap per drag event and stayed far behind a resting finger).
class TouchAtFrameRate : public Touch, public ::testing::WithParamInterface<int> {};

TEST_P(TouchAtFrameRate, a_dragged_visual_catches_up_with_a_resting_finger) {
    const float frame = 1.0f / static_cast<float>(GetParam());
    LoadBuild();
    Press(Position(Visual(0)));
    const glm::vec3 from = Position(Visual(0));
    const glm::vec3 to{1.5f, 2.5f, 0.0f};
    // With one tick per event the drag takes 0.33 s at 30 Hz but 0.07 s at 144 Hz. The wait after
    // it is a fifth of a second at each rate, about 6 ticks or 29, so the following must go by
    // elapsed time and not by the number of frames.
    for (int i = 1; i <= 10; ++i) {
        DragTo(from + (to - from) * (static_cast<float>(i) / 10.0f));
        world.Tick(frame);
    }
    for (float t = 0.0f; t < 0.2f; t += frame) world.Tick(frame);
    const glm::vec2 finger = At(to).position;
    EXPECT_LT(glm::distance(camera->WorldToPointerPosition(Position(Visual(0))), finger), 3.0f) << "pixels";
}

INSTANTIATE_TEST_SUITE_P(Hz, TouchAtFrameRate, ::testing::Values(30, 60, 144),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Hz"; });

// Presses that must not start a gesture on a mounted part (on point 0).
struct UnreachableCase {
    const char* name;
    // Has to leave exactly one part, standing on point 0, since the test presses there and counts
    // one part at the end.
    std::function<void(Touch&)> setup;
    friend void PrintTo(const UnreachableCase& c, std::ostream* os) { *os << c.name; }
};

class Unreachable : public Touch, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(Unreachable, a_press_on_the_part_selects_nothing) {
    GetParam().setup(*this);
    Press(SnapPosition(0));
    ExpectIdle();
    // A release is what takes a tapped part off, so it is sent too: after a press that found
    // nothing, the part must stay mounted.
    Release(SnapPosition(0));
    EXPECT_EQ(Rover()->Parts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Unreachable,
    ::testing::Values(UnreachableCase{"once_the_vehicle_drives",
                                      [](Touch& t) {
                                          t.LoadBuild();
                                          t.Mount(0, 0);
                                          Kestova::LevelController::LaunchVehicle();
                                      }},
                      UnreachableCase{"beyond_the_cast_distance",
                                      [](Touch& t) {
                                          t.LoadBuild();
                                          t.Mount(0, 0);
                                          // Moves the camera back from 8 to 11 units. Press
                                          // projects through this same camera, so the pointer
                                          // still covers the part and distance alone keeps it out
                                          // of reach.
                                          t.camera->transform().SetPosition({0.0f, 0.0f, -11.0f});
                                      }},
                      UnreachableCase{"when_it_was_pre_placed",
                                      [](Touch& t) {
                                          t.Load({1}, {{&t.fanKind, {}, 0}, {&t.wheelKind, {1}}});
                                          t.Run(0.5f);
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Touch, the_launch_hides_the_slots_and_the_visuals) {
    LoadBuild();
    Kestova::LevelController::LaunchVehicle();
    for (const auto& slot : tray->slots) EXPECT_FALSE(slot->object().activeSelf());
    for (const auto& visual : tray->PartVisuals()) EXPECT_FALSE(visual->activeSelf());
    // A hidden visual keeps its position, so the press aims exactly where it stood and must still
    // find nothing.
    Press(Position(Visual(0)));
    ExpectIdle();
}

}  // namespace
}  // namespace tray_tests
