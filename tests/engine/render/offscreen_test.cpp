// Draws small scenes through the real GL path (SDL's offscreen driver with
// Mesa's EGL) and reads the screenshot file back. Skipped where no GL
// context can be made; scripts/setup.sh installs what this needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/world.h"
#include "engine/platform/screen_renderer.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "png_reader.h"

namespace {

using namespace engine;

struct Rgba {
    int r, g, b, a;
};

class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::SetScreenSize({64, 128});
        world.MakeCurrent();
        SceneObject* c = world.CreateObject("Camera");
        c->transform().SetPosition({0, 0, -10});
        camera = c->AddComponent<Camera>();
        camera->clearColor = Color(0, 0, 1);
        screen = std::make_unique<ScreenRenderer>(world);
        if (!screen->StartOffscreen()) GTEST_SKIP() << "no offscreen GL context on this machine";
        const char* base = std::getenv("KESTOVA_TEST_TMP");
        file = (std::filesystem::path(base && *base ? base : "/tmp") / "render" /
                (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"))
                   .string();
    }
    void TearDown() override {
        screen.reset();
        DrawList2D::Main().Clear();
        Camera::SetScreenSize({1080, 1920});
    }

    MeshRenderer* Quad(glm::vec3 position, const Material* material) {
        SceneObject* o = world.CreateObject("Quad");
        o->transform().SetPosition(position);
        Primitive p;
        p.shape = PrimitiveShape::Quad;
        p.size = {2, 2, 0};
        o->AddComponent<MeshFilter>()->SetPrimitive(p);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMaterial(material);
        return r;
    }

    // Takes the screenshot and decodes it; pixel (x, y) from the top-left.
    render_test::DecodedPng Shoot() {
        EXPECT_TRUE(screen->TakeScreenshot(file));
        return render_test::ReadPngFile(file);
    }
    static Rgba At(const render_test::DecodedPng& png, int x, int y) {
        const std::uint8_t* p = &png.rgba[(static_cast<std::size_t>(y) * png.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    World world;
    Camera* camera = nullptr;
    std::unique_ptr<ScreenRenderer> screen;
    std::string file;
};

void ExpectRgba(Rgba actual, Rgba expected, int tolerance, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

TEST_F(Offscreen, AQuadAndTheTwoDListLandWhereTheyShouldInTheScreenshot) {
    Material red;
    red.color = Color(1, 0, 0);
    red.lit = false;
    Quad({0, 0, 0}, &red);
    Material yellow = red;
    yellow.color = Color(1, 1, 0);
    Quad({0, 3, 0}, &yellow);  // above the centre: +y is up on screen
    DrawList2D::Main().AddRect(nullptr, {0, 0, 16, 16}, Color(0, 1, 0));  // top-left corner, in pixels
    render_test::DecodedPng png = Shoot();
    ASSERT_TRUE(png.ok) << png.error;
    ASSERT_EQ(png.width, 64);
    ASSERT_EQ(png.height, 128);
    ExpectRgba(At(png, 32, 64), {255, 0, 0, 255}, 2, "centre: the red quad");
    ExpectRgba(At(png, 32, 64 - 30), {255, 255, 0, 255}, 2, "above the centre: the yellow quad");
    ExpectRgba(At(png, 4, 4), {0, 255, 0, 255}, 2, "top-left: the 2D rectangle");
    ExpectRgba(At(png, 60, 124), {0, 0, 255, 255}, 2, "bottom-right: the clear colour");
}

// A window's drawable smaller than the logical screen: the same framing and layout at its pixels.
TEST_F(Offscreen, AHalfSizePictureKeepsTheFramingAndScalesTheListWithItsClips) {
    Material red;
    red.color = Color(1, 0, 0);
    red.lit = false;
    Quad({0, 3, 0}, &red);
    DrawList2D& list = DrawList2D::Main();
    list.AddRect(nullptr, {0, 0, 16, 16}, Color(0, 1, 0));
    list.PushClip({48, 0, 16, 16});  // only the top-right corner of the wide rectangle shows
    list.AddRect(nullptr, {32, 0, 32, 32}, Color(1, 0, 1));
    list.PopClip();
    screen->RenderAt({32, 64});
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size;
    ASSERT_TRUE(screen->glRenderer()->ReadPixels(rgba, size));
    ASSERT_EQ(size, glm::ivec2(32, 64));
    const render_test::DecodedPng png{true, "", size.x, size.y, rgba};
    ExpectRgba(At(png, 16, 32 - 15), {255, 0, 0, 255}, 2, "the quad, as far above the centre as at full size");
    ExpectRgba(At(png, 16, 32 + 8), {0, 0, 255, 255}, 2, "below the centre: the clear colour");
    ExpectRgba(At(png, 2, 2), {0, 255, 0, 255}, 2, "top-left: the 2D rectangle at half size");
    ExpectRgba(At(png, 10, 2), {0, 0, 255, 255}, 2, "right of it: the clear colour");
    ExpectRgba(At(png, 28, 4), {255, 0, 255, 255}, 2, "inside the clip");
    ExpectRgba(At(png, 20, 4), {0, 0, 255, 255}, 2, "cut by the clip");
    ExpectRgba(At(png, 28, 12), {0, 0, 255, 255}, 2, "below the clip");
}

TEST_F(Offscreen, LitSurfacesShowAmbientPlusLambertAndBackFacesAreCulled) {
    Material white;  // lit by the default light
    Quad({0, 0, 0}, &white);
    Material unlit;
    unlit.lit = false;
    MeshRenderer* away = Quad({0, 3, 0}, &unlit);
    away->transform().SetEulerAngles({0, 180, 0});  // shows its back to the camera
    render_test::DecodedPng png = Shoot();
    ASSERT_TRUE(png.ok) << png.error;
    LightSetup light = Light::Defaults();
    float diffuse = light.intensity * glm::dot(glm::vec3(0, 0, -1), -light.direction);  // the quad faces -z
    auto channel = [&](float ambient) { return static_cast<int>((ambient + diffuse) * 255.0f + 0.5f); };
    ExpectRgba(At(png, 32, 64), {channel(light.ambient.r), channel(light.ambient.g), channel(light.ambient.b), 255},
               3, "centre: lit white");
    ExpectRgba(At(png, 32, 64 - 30), {0, 0, 255, 255}, 2, "the turned quad is not drawn");
}

// A quad facing the camera under one light turned about y: lit by the cosine of the angle between its
// normal and the way back to the light, and by the ambient alone once the light is behind it.
struct LightCase {
    const char* name;
    float yaw;      // degrees; 0 shines along +z, onto the quad's face
    float diffuse;  // the cosine that lights the face, 0 from behind
};

class LitFace : public Offscreen, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LitFace, TakesTheAmbientPlusTheLightOnItsFaceAndNothingFromBehind) {
    SceneObject* lamp = world.CreateObject("Light");
    lamp->transform().SetEulerAngles({0, GetParam().yaw, 0});
    Light* light = lamp->AddComponent<Light>();
    light->intensity = 0.4f;  // with the ambient at most 0.6: no channel saturates
    light->ambient = Color(0.2f, 0.2f, 0.2f);
    Material white;
    Quad({0, 0, 0}, &white);
    render_test::DecodedPng png = Shoot();
    ASSERT_TRUE(png.ok) << png.error;
    const int expected = static_cast<int>((0.2f + 0.4f * GetParam().diffuse) * 255.0f + 0.5f);
    ExpectRgba(At(png, 32, 64), {expected, expected, expected, 255}, 3, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Angles, LitFace,
                         ::testing::Values(LightCase{"head_on", 0.0f, 1.0f}, LightCase{"at_60_degrees", 60.0f, 0.5f},
                                           LightCase{"grazing", 90.0f, 0.0f}, LightCase{"from_behind", 180.0f, 0.0f},
                                           LightCase{"from_behind_aslant", 135.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Offscreen, ABlendedQuadMixesWithWhatIsBehindIt) {
    Material red;
    red.color = Color(1, 0, 0);
    red.lit = false;
    Quad({0, 0, 1}, &red);
    Material glass;
    glass.color = Color(1, 1, 1, 0.5f);
    glass.lit = false;
    glass.blend = BlendMode::Transparent;
    Quad({0, 0, 0}, &glass);
    render_test::DecodedPng png = Shoot();
    ASSERT_TRUE(png.ok) << png.error;
    ExpectRgba(At(png, 32, 64), {255, 128, 128, 255}, 3, "half white over red");
}

}  // namespace
