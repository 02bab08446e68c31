// The build phase of level 1 in the real game scene, by pointer events at the
// positions where things are drawn: parts go on, come off by a tap or a drag,
// and whatever the player does in the middle of a pop or a flight, each mount
// point ends up with at most one part, a marker that matches, and a play
// button that shows exactly when every point is taken.
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/flow/level_controller.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/rover_part_behavior.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/snap_point.h"
#include "scenario/game_scene_fixture.h"

namespace {

using Kestova::GameController;
using Kestova::LevelController;

constexpr const char* kPlayButton = "MainCanvas/UIGame/SafeArea/PlayButton";

class BuildPhase : public scenario::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        LoadGame(1);
        ASSERT_TRUE(TapUi("MainCanvas/UIMainMenu/SafeArea/TapToPlay"));
        Seconds(1.0f);  // the game screen opens; the tray visuals fly in after 0.55 s
        ASSERT_EQ(Tray()->PartVisuals().size(), 2u) << "level 1 offers two wheels";
        ASSERT_EQ(Rover()->AvailableSnapPoints().size(), 2u);
    }

    static Kestova::SlotsController* Tray() { return LevelController::SlotsController(); }
    static Kestova::RoverBehavior* Rover() { return LevelController::Rover(); }
    static Kestova::SnapPoint* Point(int i) { return Rover()->AvailableSnapPoints()[static_cast<std::size_t>(i)].Get(); }
    static engine::Transform* Visual(int i) {
        engine::SceneObject* visual = Tray()->PartVisuals()[static_cast<std::size_t>(i)].Get();
        return visual ? &visual->transform() : nullptr;
    }
    glm::vec2 PointOnScreen(int i) const { return OnScreen(Point(i)->transform().position()); }
    glm::vec2 VisualOnScreen(int i) const { return OnScreen(Visual(i)->position()); }
    // Well above the car, where no mount point is.
    glm::vec2 EmptySpace() const { return PointOnScreen(0) + glm::vec2(0.0f, -450.0f); }

    // Any slot frame or the backing behind them drawn (the backing follows the slots at the end of a frame).
    bool TrayFrameShown() {
        Frames(1);
        for (const auto& slot : Tray()->slots)
            if (slot && slot->object().activeInHierarchy()) return true;
        engine::SceneObject* backing = world.Find("MainCanvas/UIGame/PartsTray/Panel/Backing");
        return backing && backing->activeInHierarchy();
    }
    bool PlayShown() {
        engine::SceneObject* play = world.Find(kPlayButton);
        return play && play->activeInHierarchy();
    }
    // Parts mounted on the point, as the vehicle sees them.
    static int PartsOn(const Kestova::SnapPoint* point) {
        int n = 0;
        for (const auto& ref : Rover()->Parts())
            if (Kestova::RoverPartBehavior* part = ref.Get(); part && part->SnapPoint() == point) ++n;
        return n;
    }
    int MountedCount() {
        int n = 0;
        for (int i = 0; i < 2; ++i) n += PartsOn(Point(i));
        return n;
    }

    // Once everything has settled: one part per point at most, the tray agrees with the vehicle, a free point
    // shows its red marker and a taken one does not, and PLAY shows exactly when both points are taken.
    void ExpectConsistentBuild() {
        int taken = 0;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE("mount point " + std::to_string(i));
            Kestova::SnapPoint* point = Point(i);
            const int parts = PartsOn(point);
            EXPECT_LE(parts, 1);
            EXPECT_EQ(Tray()->OccupantOf(point) != nullptr, parts == 1) << "the tray knows what the vehicle holds";
            EXPECT_EQ(point->IsActive(), parts == 0) << "the marker shows exactly on a free point";
            if (parts == 0) {
                EXPECT_TRUE(point->isRed());
            }
            taken += parts;
        }
        int inTray = 0;
        for (int i = 0; i < 2; ++i) inTray += Visual(i)->object().activeSelf() ? 1 : 0;
        EXPECT_EQ(inTray + taken, 2) << "every wheel is either in the tray or on the car";
        EXPECT_EQ(TrayFrameShown(), inTray > 0) << "the tray's frame shows while a wheel waits in it, and only then";
        EXPECT_EQ(PlayShown(), taken == 2);
    }

    void PutBothOn() {
        Drag(VisualOnScreen(0), PointOnScreen(0));
        Seconds(0.6f);
        Drag(VisualOnScreen(1), PointOnScreen(1));
        Seconds(0.6f);
    }
};

TEST_F(BuildPhase, wheels_go_on_come_off_by_a_tap_and_a_drag_go_back_on_and_the_car_finishes) {
    PutBothOn();
    ASSERT_EQ(MountedCount(), 2);
    ASSERT_TRUE(PlayShown());

    // A tap on a mounted wheel sends it back to its slot, and PLAY goes.
    Tap(PointOnScreen(0));
    EXPECT_FALSE(PlayShown()) << "a freed point hides PLAY at once";
    Seconds(1.2f);
    EXPECT_EQ(PartsOn(Point(0)), 0);
    int home = -1;
    for (int i = 0; i < 2; ++i)
        if (Visual(i)->object().activeSelf()) home = i;
    ASSERT_NE(home, -1) << "a visual is back in the tray";
    EXPECT_LT(glm::distance(Visual(home)->position(), Tray()->GetPositionInSlot(home)), 0.01f) << "in its slot";
    ExpectConsistentBuild();

    // The other wheel dragged off onto empty space goes home too.
    Drag(PointOnScreen(1), EmptySpace());
    Seconds(1.0f);
    EXPECT_EQ(MountedCount(), 0);
    ExpectConsistentBuild();

    // Both back on, PLAY, and the drive reaches the finish.
    PutBothOn();
    ExpectConsistentBuild();
    ASSERT_TRUE(TapUi(kPlayButton));
    ASSERT_TRUE(Rover()->IsRunning());
    for (int frame = 0; frame < 40 * 60 && SavedLevel() == 1; ++frame) Frames(1);
    EXPECT_EQ(SavedLevel(), 2) << "level 1 is finished";
}

TEST_F(BuildPhase, a_dragged_wheel_comes_to_rest_under_a_finger_that_stops) {
    const glm::vec2 from = VisualOnScreen(0);
    const glm::vec2 to = EmptySpace();
    Send(engine::PointerPhase::Down, from);
    for (int i = 1; i <= 10; ++i) Send(engine::PointerPhase::Drag, from + (to - from) * (static_cast<float>(i) / 10.0f));
    Seconds(0.2f);
    EXPECT_LT(glm::distance(VisualOnScreen(0), to), 4.0f) << "pixels from the finger";
    Send(engine::PointerPhase::Up, to);
}

// Gestures that meet a running pop-out or flight home. Each starts with both wheels on the car.
struct InterruptCase {
    const char* name;
    std::function<void(BuildPhase&)> play;
    int mountedAfter;     // wheels on the car once it settles
    bool pressPlayAfter;  // PLAY pressed at once when it shows
    friend void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.name; }
};

class BuildPhaseInterrupted : public BuildPhase, public ::testing::WithParamInterface<InterruptCase> {
public:
    // Public steps for the case table.
    void TapOff(int point) { Tap(PointOnScreen(point)); }
    void TapAt(glm::vec2 at) { Tap(at); }
    void Wait(float seconds) { Seconds(seconds); }
    // Drags whatever is drawn at `from` onto a mount point or empty space, by way of empty space, so that a
    // drop where the drag started is a drag and not a tap.
    void DragTo(glm::vec2 from, int point) {
        // A quick flick (10 frames), so that it ends before a pop-out that was running at the press.
        DragPath({from, EmptySpace(), point < 0 ? EmptySpace() : PointOnScreen(point)}, 4);
    }
    glm::vec2 At(int point) const { return PointOnScreen(point); }
    glm::vec2 VisualAt(int visual) const { return VisualOnScreen(visual); }
    // The visual that is active and not in its slot (flying or popping).
    int Loose() const {
        for (int i = 0; i < 2; ++i)
            if (Visual(i)->object().activeSelf() &&
                glm::distance(Visual(i)->position(), Tray()->GetPositionInSlot(i)) > 0.01f)
                return i;
        return -1;
    }
};

TEST_P(BuildPhaseInterrupted, every_point_keeps_one_part_a_matching_marker_and_the_right_play_button) {
    PutBothOn();
    ASSERT_EQ(MountedCount(), 2);
    GetParam().play(*this);
    if (GetParam().pressPlayAfter) {
        ASSERT_TRUE(PlayShown()) << "both points are taken again";
        ASSERT_TRUE(TapUi(kPlayButton));
        ASSERT_TRUE(Rover()->IsRunning());
        Seconds(1.5f);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(PartsOn(Point(i)), 1) << "point " << i;
            EXPECT_FALSE(Point(i)->IsActive()) << "no red marker on the driving car, point " << i;
        }
        return;
    }
    Seconds(1.5f);
    EXPECT_EQ(MountedCount(), GetParam().mountedAfter);
    ExpectConsistentBuild();
}

const InterruptCase kInterrupts[] = {
    {"tapped_off_and_dropped_back_while_it_pops_out",
     [](BuildPhase& b) {
         auto& t = static_cast<BuildPhaseInterrupted&>(b);
         glm::vec2 at = t.At(0);
         t.TapOff(0);
         t.Wait(0.1f);
         t.DragTo(at, 0);
     },
     2, false},
    {"tapped_off_dropped_back_while_it_pops_out_and_play_pressed_at_once",
     [](BuildPhase& b) {
         auto& t = static_cast<BuildPhaseInterrupted&>(b);
         glm::vec2 at = t.At(0);
         t.TapOff(0);
         t.Wait(0.05f);
         t.DragTo(at, 0);
     },
     2, true},
    {"tapped_off_then_tapped_again_while_it_pops_out",
     [](BuildPhase& b) {
         auto& t = static_cast<BuildPhaseInterrupted&>(b);
         glm::vec2 at = t.At(0);
         t.TapOff(0);
         t.Wait(0.1f);
         t.TapAt(at);
     },
     1, false},
    {"both_tapped_off_and_the_first_dropped_back_while_it_pops_out",
     [](BuildPhase& b) {
         auto& t = static_cast<BuildPhaseInterrupted&>(b);
         glm::vec2 first = t.At(0);
         t.TapOff(0);
         t.TapOff(1);
         t.DragTo(first, 0);
     },
     1, false},
    {"dragged_off_one_point_onto_the_other",
     [](BuildPhase& b) {
         auto& t = static_cast<BuildPhaseInterrupted&>(b);
         t.DragTo(t.At(0), 1);
     },
     1, false},
    {"dropped_on_empty_space_then_caught_on_its_way_home_and_dropped_on_its_point",
     [](BuildPhase& b) {
         auto& t = static_cast<BuildPhaseInterrupted&>(b);
         t.DragTo(t.At(0), -1);
         t.Wait(0.2f);
         const int loose = t.Loose();
         ASSERT_NE(loose, -1);
         t.DragTo(t.VisualAt(loose), 0);
     },
     2, false},
    {"caught_on_its_way_home_dropped_on_its_point_and_play_pressed_at_once",
     [](BuildPhase& b) {
         auto& t = static_cast<BuildPhaseInterrupted&>(b);
         t.DragTo(t.At(1), -1);
         t.Wait(0.15f);
         const int loose = t.Loose();
         ASSERT_NE(loose, -1);
         t.DragTo(t.VisualAt(loose), 1);
     },
     2, true},
};

INSTANTIATE_TEST_SUITE_P(Gestures, BuildPhaseInterrupted, ::testing::ValuesIn(kInterrupts),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) { return info.param.name; });

}  // namespace
