// Every authored shader (assets/shaders) builds on desktop OpenGL 3.3 core
// and on OpenGL ES 3.0, the subset phones and WebGL2 take. Each dialect is
// skipped where Mesa cannot make that offscreen context.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/platform/gl_surface.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/shader.h"

namespace {

std::vector<std::string> AuthoredShaderNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Assets::Main().root() + "/shaders"))
        if (entry.path().extension() == ".json") names.push_back("shaders/" + entry.path().stem().string());
    return names;
}

class AuthoredShaders : public ::testing::TestWithParam<bool> {};

TEST_P(AuthoredShaders, build_in_this_dialect) {
    const bool es = GetParam();
    engine::GlSurface::Options options;
    options.offscreen = true;
    options.openGlEs = es;
    auto surface = engine::GlSurface::Create(options);
    if (!surface) GTEST_SKIP() << "no offscreen context of this kind on this machine";
    surface->MakeCurrent();
    auto renderer = engine::GlRenderer::Create();
    if (!renderer) GTEST_SKIP() << "the context lacks what the renderer needs";
    ASSERT_EQ(renderer->openGlEs(), es);
    std::vector<std::string> names = AuthoredShaderNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        engine::LogCapture log;
        const engine::Shader* shader = engine::Assets::Main().Load<engine::Shader>(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_TRUE(renderer->Prepare(*shader)) << name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
    renderer.reset();  // its GL objects go while the context is current
}

INSTANTIATE_TEST_SUITE_P(Dialects, AuthoredShaders, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "opengl_es_3_0" : "opengl_3_3_core"; });

}  // namespace
