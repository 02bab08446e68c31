// The parts tray: filling it from a level, where its visuals float, swaps,
// the visual that stands for an unmounted part, and when the play button shows.
#include "engine/core/log.h"
#include "tests/game/vehicle/tray_fixture.h"

namespace tray_tests {
namespace {

class Tray : public TrayFixture {};

// The pre-placed fan stays out of the tray, so the offers wheel, fan, wheel, fan become wheel,
// wheel, fan, and index 1 is the second wheel. LoadLevel is called directly because the fixture's
// Load also runs 0.6 s and would step past the wait for the visuals.
TEST_F(Tray, a_level_shows_one_slot_per_offered_part_and_its_visuals_over_them_after_0_55_s) {
    level.activeSlots = {0, 1, 2};
    level.parts.clear();
    const std::pair<Kestova::RoverPart*, bool> offers[] = {
        {&wheelKind, false}, {&fanKind, true}, {&wheelKind, false}, {&fanKind, false}};
    for (auto [kind, placed] : offers) {
        Kestova::RoverPartData data;
        data.part = kind;
        data.alowedSlots = {0, 1, 2};
        data.isPlacedAlready = placed;
        // All four offers name point 3, yet a single mounted part is expected: isPlacedAlready
        // decides, and slot matters just for the placed one. Point 3 is missing from activeSlots,
        // so a pre-placed part may stand outside the available points.
        data.slot = 3;
        level.parts.push_back(data);
    }
    Kestova::LevelController::LoadLevel(&level);

    ASSERT_EQ(tray->Parts().size(), 3u) << "the pre-placed part is not offered";
    EXPECT_EQ(tray->Parts()[1].Part(), &wheelKind);
    ASSERT_EQ(Rover()->Parts().size(), 1u);
    EXPECT_EQ(Rover()->Parts()[0]->SnapPoint(), Snap(3));
    for (int i = 0; i < kSlots; ++i) EXPECT_EQ(tray->slots[i]->object().activeSelf(), i < 3) << "slot " << i;

    Run(0.5f);
    EXPECT_TRUE(tray->PartVisuals().empty()) << "visuals wait 0.55 s";
    // The first run was 30 ticks and this one adds 6, which takes the clock from 0.5 s, short of
    // the delay, to 0.6 s.
    Run(0.1f);
    ASSERT_EQ(tray->PartVisuals().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        engine::Rect2D slot = tray->slots[i]->object().UseTransform<engine::RectTransform>().GetScreenRect();
        glm::vec2 seen = camera->WorldToPointerPosition(Position(Visual(i)));
        EXPECT_NEAR(seen.x, slot.x + slot.width * 0.5f, 1.0f) << "visual " << i << " over its slot";
        EXPECT_NEAR(seen.y, slot.y + slot.height * 0.5f, 1.0f) << "visual " << i << " over its slot";
        // Taken from the camera to each visual, since in perspective the outer ones are seen at an
        // angle. A dot product above 0.9999 allows about 0.8 degrees.
        glm::vec3 away = glm::normalize(Position(Visual(i)) - camera->transform().position());
        EXPECT_GT(glm::dot(Visual(i)->forward(), away), 0.9999f) << "faces away from the camera";
    }
}

TEST_F(Tray, dropping_on_an_occupied_point_swaps_and_the_old_part_flies_home_from_the_dropped_visual) {
    Load({0, 1}, {{&wheelKind, {0, 1}}, {&fanKind, {0, 1}}});
    Mount(0, 0);
    // Kept from before the swap, because afterwards PartOn(0) answers with the fan's part.
    engine::Transform* wheelPart = PartOn(0);
    ASSERT_NE(wheelPart, nullptr);

    engine::Transform* fan = Visual(1);
    // Stands in for a drag in progress. The scale differs from the resting 1, so the wheel's
    // visual can match it below only by taking over the fan's pose, and no tick runs before that
    // exact comparison.
    fan->SetPosition({0.3f, 0.2f, -5.0f});
    fan->SetLocalScale(glm::vec3(1.2f));
    tray->PlacePart(fan, Snap(0));

    engine::Transform* wheel = Visual(0);
    EXPECT_TRUE(wheel->object().activeSelf());
    EXPECT_FALSE(fan->object().activeSelf());
    EXPECT_FALSE(wheelPart->object().activeSelf()) << "the old part left at once";
    EXPECT_EQ(Position(wheel), glm::vec3(0.3f, 0.2f, -5.0f)) << "starts from the dropped visual";
    EXPECT_EQ(wheel->localScale(), glm::vec3(1.2f));
    ASSERT_EQ(Rover()->Parts().size(), 1u);
    EXPECT_EQ(Rover()->Parts()[0]->Data(), &fanKind);
    EXPECT_EQ(PartOn(0), &Rover()->Parts()[0]->transform());

    Run(0.5f);
    EXPECT_LT(glm::distance(Position(wheel), tray->GetPositionInSlot(0)), 1e-4f);
    EXPECT_NEAR(wheel->localScale().x, 1.0f, 1e-4f);
}

TEST_F(Tray, an_unmounted_part_brings_back_the_first_hidden_visual_of_its_kind_in_tray_order) {
    Load({0, 1, 2}, {{&wheelKind, {0, 1, 2}}, {&fanKind, {0, 1, 2}}, {&wheelKind, {0, 1, 2}}, {&wheelKind, {0, 1, 2}}});
    Mount(3, 0);  // the last wheel visual goes first; the first one stays in the tray
    Mount(2, 1);
    // The part on point 0 came from visual 3, but visual 2 comes back: visual 0 is a wheel still
    // showing, 1 is a fan, so 2 is the first hidden wheel. Parts of one kind are interchangeable,
    // and a caller must use the returned visual instead of remembering the original.
    engine::Transform* returned = tray->SwapToVisuals(PartOn(0), true);
    EXPECT_EQ(returned, Visual(2));
    EXPECT_TRUE(Visual(2)->object().activeSelf());
    EXPECT_FALSE(Visual(3)->object().activeSelf());
    EXPECT_EQ(PartOn(0), nullptr);
    EXPECT_NE(PartOn(1), nullptr);
}

TEST_F(Tray, hovering_over_an_occupied_point_shows_its_marker_instead_of_its_part_until_the_pointer_leaves) {
    Load({0, 1}, {{&wheelKind, {0, 1}}, {&fanKind, {0, 1}}});
    Mount(0, 0);
    engine::SceneObject& part = PartOn(0)->object();
    tray->ActivateSnap(Snap(0));
    EXPECT_FALSE(part.activeSelf());
    EXPECT_TRUE(Snap(0)->IsActive());
    EXPECT_FALSE(Snap(0)->isRed());
    tray->DisactivateSnap(Snap(0));
    EXPECT_TRUE(part.activeSelf());
    EXPECT_FALSE(Snap(0)->IsActive());
    EXPECT_TRUE(Snap(0)->isRed());
}

// The play button follows the occupied share of the available points, not the tray's contents.
struct PlayCase {
    const char* name;
    std::vector<int> activeSlots;
    int offered;                // wheels in the tray, each allowed on every point
    std::vector<bool> shownAfter;  // after each placement, visual i onto available point i
    friend void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }
};

class PlayButton : public TrayFixture, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayButton, shows_once_every_available_point_is_occupied) {
    const PlayCase& c = GetParam();
    std::vector<Offer> offers(static_cast<std::size_t>(c.offered), Offer{&wheelKind, {0, 1, 2, 3}});
    Load(c.activeSlots, offers);
    for (std::size_t i = 0; i < c.shownAfter.size(); ++i) {
        // The index runs over the available points, not over point ids: with {1, 3} the second
        // wheel does not go to Snap(1). No frame runs before the check, so PlacePart has to update
        // the button before it returns.
        tray->PlacePart(Visual(static_cast<int>(i)), Rover()->AvailableSnapPoints()[i].Get());
        EXPECT_EQ(playButton->activeSelf(), c.shownAfter[i]) << "after placement " << i;
    }
    // Recounting must not change the answer. The case without points places nothing, so this is
    // its one check: zero occupied of zero points must not count as full. The empty() test also
    // keeps back() off an empty vector, where it is undefined.
    tray->ResetAvailableSnaps();
    EXPECT_EQ(playButton->activeSelf(), c.shownAfter.empty() ? false : c.shownAfter.back());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayButton,
    ::testing::Values(PlayCase{"on_the_last_free_point", {0, 2}, 2, {false, true}},
                      PlayCase{"while_parts_still_wait_in_the_tray", {1, 3}, 3, {false, true}},
                      PlayCase{"never_with_fewer_parts_than_points", {0, 1, 2}, 2, {false, false}},
                      PlayCase{"never_without_an_available_point", {}, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tray, taking_a_part_off_after_the_play_button_showed_hides_the_button_and_frees_the_point) {
    Load({0, 1}, {{&wheelKind, {0, 1}}, {&fanKind, {0, 1}}});
    Mount(0, 0);
    Mount(1, 1);
    ASSERT_TRUE(playButton->activeSelf());
    tray->RemovePart(PartOn(1), camera->WorldToPointerPosition(Position(&Snap(1)->transform())));
    EXPECT_FALSE(playButton->activeSelf()) << "the vehicle must not drive with a free point";
    // Checked at once and again after a second, so that nothing finishing late, such as the part's
    // removal animation, brings the button back.
    Run(1.0f);
    EXPECT_FALSE(playButton->activeSelf());
    EXPECT_EQ(PartOn(1), nullptr);
    EXPECT_TRUE(Snap(1)->IsActive());
    EXPECT_TRUE(Snap(1)->isRed());
    EXPECT_EQ(Rover()->Parts().size(), 1u);
}

TEST_F(Tray, a_level_loaded_again_before_the_visuals_appear_gets_one_set_of_visuals) {
    level.activeSlots = {0};
    Kestova::RoverPartData data;
    data.part = &wheelKind;
    data.alowedSlots = {0};
    level.parts = {data, data};
    Kestova::LevelController::LoadLevel(&level);
    // This falls inside the 0.55 s delay, so the first load's visuals are still pending at the
    // reset. If that wait survived, it would end 0.25 s after the second load and give four
    // visuals in place of two.
    Run(0.3f);
    Kestova::GameController::ResetLevel();
    Kestova::LevelController::LoadLevel(&level);
    Run(1.0f);
    EXPECT_EQ(tray->PartVisuals().size(), 2u);
}

}  // namespace
}  // namespace tray_tests
