// The full-screen cover: the fallback fading panel made when none is placed,
// and the gradient panel's sizing, texture and slides.
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "game/ui/overlay.h"
#include "tests/game/ui/ui_fixture.h"
#include "common/case_names.h"

namespace ui_tests {
namespace {

using Kestova::Overlay;
using Kestova::SwapOverlayPanel;

// Covers both kinds of full-screen cover behind the static Overlay calls. The controller's Init
// decides which one is used: a SwapOverlayPanel already placed under the canvas is taken,
// otherwise a fading panel is created. Tests therefore place their panel first, then call Init,
// then Show or Hide, and step frames to read the cover's alpha or position. The callbacks count
// how often each move finishes.
class OverlayTest : public UiControllerFixture {
protected:
    void Frames(float seconds) {
        // The half added before the cast rounds to the nearest frame. Without it a quotient such
        // as 19.9999 for 0.4 s would be cut to 19 frames, and the move would end one frame short.
        int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) world.Tick(0.02f);
    }
};

TEST_F(OverlayTest, without_a_placed_panel_a_black_fading_cover_is_made_on_the_ui_layer) {
    controller->Init();

    engine::Transform* cover = root->transform().Find("[TEMP OVERLAY]");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->object().layer(), engine::NameToLayer("UI"));
    // Pins the number as well as the name, so renumbering the layers fails here even if the lookup
    // by name still agrees.
    EXPECT_EQ(cover->object().layer(), 5);
    auto* rect = dynamic_cast<engine::RectTransform*>(cover);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect->anchorMax(), glm::vec2(1.0f, 1.0f));
    // With the anchors at the parent's corners, a zero size delta means exactly the parent's size,
    // whatever the screen is.
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(0.0f, 0.0f));
    auto* canvas = cover->object().GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 999);
    // The cover sorts at 999 and its image takes raycasts, so the canvas has to stay off until
    // Show. Left on, it would be invisible at alpha 0 and still catch touches.
    EXPECT_FALSE(canvas->enabled());
    EXPECT_NE(cover->object().GetComponent<engine::GraphicRaycaster>(), nullptr);

    engine::Transform* imageObject = cover->Find("Overlay Image");
    ASSERT_NE(imageObject, nullptr);
    auto* image = imageObject->object().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->color, engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(image->raycastTarget);
}

TEST_F(OverlayTest, the_fallback_fades_in_and_out_in_unscaled_time_and_goes_with_the_controller) {
    controller->Init();
    engine::SceneObject& cover = root->transform().Find("[TEMP OVERLAY]")->object();
    auto* canvas = cover.GetComponent<engine::Canvas>();
    auto* image = cover.transform().Find("Overlay Image")->object().GetComponent<engine::Image>();
    world.time().timeScale = 0.0f;  // a paused game still sees the cover move
    int shown = 0, hidden = 0;

    Overlay::Show(0.4f, [&] { ++shown; });
    EXPECT_TRUE(canvas->enabled());
    // Ten frames of 0.02 s are half of the 0.4 s fade, so a linear fade stands at alpha 0.5.
    Frames(0.2f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
    Frames(0.2f);
    EXPECT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(shown, 1);

    Overlay::Hide(0.4f, [&] { ++hidden; });
    Frames(0.4f);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_EQ(hidden, 1);

    // The reference turns false once its object is destroyed. This shows that the cover goes with
    // the root, and the next check that the static panel pointer does not keep pointing at it.
    engine::Ref<engine::SceneObject> coverRef = &cover;
    world.Destroy(root);
    EXPECT_FALSE(coverRef);
    EXPECT_EQ(Overlay::Panel(), nullptr);
}

// The band ends are gradient times from 0 to 1. Size and centre are the expected results in canvas
// units, not screen pixels.
struct SwapCase {
    const char* name;
    int screenWidth, screenHeight;
    float bandStart, bandEnd;
    glm::vec2 size, center;
};
// GoogleTest finds this overload by the type's namespace and prints the case name in failure
// messages in place of the struct's raw bytes.
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class SwapPanel : public OverlayTest {
protected:
    // A gradient panel placed under the main canvas: black, opaque between the band's ends.
    SwapOverlayPanel* PlacePanel(float bandStart, float bandEnd) {
        engine::SceneObject* object = world.CreateObject("Swap Overlay", &root->transform());
        object->UseTransform<engine::RectTransform>().Stretch();
        object->AddComponent<engine::Canvas>();
        engine::SceneObject* imageObject = world.CreateObject("Cover", &object->transform());
        imageObject->UseTransform<engine::RectTransform>();
        loading = world.CreateObject("Loading", &object->transform());
        auto* panel = object->AddComponent<SwapOverlayPanel>();
        panel->image = imageObject->AddComponent<engine::RawImage>();
        panel->loadingObject = loading;
        panel->gradient.colorKeys = {{engine::Color::Black(), 0.0f}, {engine::Color(1.0f, 0.0f, 0.0f), 1.0f}};
        // Alpha climbs from 0 to 1 at bandStart, holds until bandEnd and falls back to 0 at time
        // 1. Only the middle stretch hides the game, which is what the sizing has to allow for.
        panel->gradient.alphaKeys = {{0.0f, 0.0f}, {1.0f, bandStart}, {1.0f, bandEnd}, {0.0f, 1.0f}};
        return panel;
    }
    engine::SceneObject* loading = nullptr;
};

class SwapPanelSizing : public SwapPanel, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapPanelSizing, the_cover_is_sized_so_its_opaque_band_fills_the_screen) {
    const SwapCase& c = GetParam();
    engine::Screen::SetSize(c.screenWidth, c.screenHeight);
    SwapOverlayPanel* panel = PlacePanel(c.bandStart, c.bandEnd);
    controller->Init();

    EXPECT_EQ(Overlay::Panel(), panel);
    EXPECT_EQ(root->transform().Find("[TEMP OVERLAY]"), nullptr);
    // The height is the canvas height divided by the band's length: 1920 / 0.5 = 3840, or 1920 /
    // 0.4 = 4800. The width is the canvas width plus 10. On the tablet the canvas is 1920 * 1536 /
    // 2048 = 1440 wide, giving 1450.
    EXPECT_NEAR(panel->Size().x, c.size.x, 0.01f) << c.name;
    EXPECT_NEAR(panel->Size().y, c.size.y, 0.05f) << c.name;
    // The centre shifts the image until the middle of the band sits on the middle of the screen.
    // For a band of 0.2 to 0.6 the middle is 0.4, which is 0.1 off centre: 0.1 * 4800 = 480 units
    // down.
    EXPECT_NEAR(panel->Center().x, c.center.x, 0.01f) << c.name;
    EXPECT_NEAR(panel->Center().y, c.center.y, 0.05f) << c.name;
    engine::RectTransform* rect = panel->image->rectTransform();
    // After Init the image waits one full height above the centre, where Show starts its slide.
    EXPECT_NEAR(rect->anchoredPosition().y, c.size.y, 0.05f);
    EXPECT_NEAR(rect->size().y, c.size.y, 0.05f);
}

// These names hold spaces and punctuation that GoogleTest does not accept in a test name, so they
// pass through CaseName first.
INSTANTIATE_TEST_SUITE_P(
    Bands, SwapPanelSizing,
    ::testing::Values(SwapCase{"phone, centred band", 1080, 1920, 0.25f, 0.75f, {1090, 3840}, {0, 0}},
                      SwapCase{"phone, band above the middle", 1080, 1920, 0.2f, 0.6f, {1090, 4800}, {0, -480}},
                      // A tablet matches the reference height: 1920 high, as wide as the screen's shape.
                      SwapCase{"3:4 tablet", 1536, 2048, 0.25f, 0.75f, {1450, 3840}, {0, 0}}),
                         [](const auto& info) { return kestova_test::CaseName(info.param.name); });

TEST_F(SwapPanel, the_texture_holds_the_gradient_from_the_first_row_to_the_last) {
    SwapOverlayPanel* panel = PlacePanel(0.25f, 0.75f);
    controller->Init();

    const engine::Texture* texture = panel->image->texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 1);
    // With 100 rows, row i stands for time i / 99, so the first and last rows land exactly on
    // times 0 and 1.
    EXPECT_EQ(texture->height(), 100);
    EXPECT_EQ(texture->wrap(), engine::TextureWrap::Clamp);
    EXPECT_EQ(texture->PixelAt(0, 0), engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(texture->PixelAt(0, 99), engine::Color(1.0f, 0.0f, 0.0f, 0.0f));
    // Row 33 is time 1/3, inside the band: opaque, a third of the way to red.
    engine::Color row33 = texture->PixelAt(0, 33);
    EXPECT_EQ(row33.a, 1.0f);
    // The tolerance is one step of an 8-bit channel, since a third cannot be stored exactly in
    // one.
    EXPECT_NEAR(row33.r, 1.0f / 3.0f, 1.0f / 255.0f);
}

TEST_F(SwapPanel, show_slides_from_above_onto_the_centre_and_hide_on_below) {
    SwapOverlayPanel* panel = PlacePanel(0.2f, 0.6f);
    controller->Init();
    auto* canvas = panel->object().GetComponent<engine::Canvas>();
    engine::RectTransform* rect = panel->image->rectTransform();
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FALSE(loading->activeSelf());
    world.time().timeScale = 0.0f;
    int shown = 0, hidden = 0;

    // The last argument switches the loading object on for this show; Hide must switch it off
    // again by the time it ends.
    Overlay::Show(0.4f, [&] { ++shown; }, true);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_TRUE(loading->activeSelf());
    // Read before any frame has run: Show itself must put the cover at its start above the screen,
    // or the first frame could draw it elsewhere.
    EXPECT_NEAR(rect->anchoredPosition().y, 4800.0f, 0.01f);
    Frames(0.2f);
    // Halfway through a linear slide from 4800 to -480 the cover is at their mean, 2160.
    EXPECT_NEAR(rect->anchoredPosition().y, (4800.0f - 480.0f) * 0.5f, 0.5f);
    Frames(0.2f);
    EXPECT_NEAR(rect->anchoredPosition().y, -480.0f, 0.01f);
    EXPECT_EQ(shown, 1);

    Overlay::Hide(0.5f, [&] { ++hidden; });
    Frames(0.5f);
    // Hide carries on downwards from -480 to one full height below the centre and does not go back
    // up.
    EXPECT_NEAR(rect->anchoredPosition().y, -4800.0f, 0.01f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FALSE(loading->activeSelf());
}

TEST_F(SwapPanel, an_authored_gradient_loads_its_keys) {
    engine::Assets assets;
    engine::LogCapture log;
    // The two colour keys use the two spellings the loader has to accept, a hex string and an
    // array of three numbers. The array has no alpha.
    auto roots = assets.LoadObjects(R"({"name": "Swap Overlay", "components": [{"type": "SwapOverlayPanel",
        "gradient": {"colorKeys": [{"color": "#000000", "time": 0}, {"color": [1, 0, 0], "time": 1}],
                     "alphaKeys": [{"alpha": 0, "time": 0}, {"alpha": 1, "time": 0.2}]}}]})",
                                    world, &root->transform(), "overlay.json");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    const engine::Gradient& gradient = roots[0]->GetComponent<SwapOverlayPanel>()->gradient;
    ASSERT_EQ(gradient.colorKeys.size(), 2u);
    ASSERT_EQ(gradient.alphaKeys.size(), 2u);
    // Time 0.5 is halfway between the colour keys, giving half red. It is also past the last alpha
    // key at 0.2, so the alpha must hold at 1.
    EXPECT_EQ(gradient.Evaluate(0.5f), engine::Color(0.5f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace ui_tests
