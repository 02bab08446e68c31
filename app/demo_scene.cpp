#include "demo_scene.h"

#include <cstdio>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/texture.h"

namespace kestova_app {

namespace {

class LoopCounter : public engine::Component {
protected:
    void OnUpdate() override { ++frames_; }
    void OnFixedStep() override { ++fixedSteps_; }
    // The world goes when the run ends, so this is the last word of the run.
    void OnDestroyed() override {
        char text[128];
        std::snprintf(text, sizeof text, "[Demo] frames %lld, fixed steps %lld, time %.2f s",
                      static_cast<long long>(frames_), static_cast<long long>(fixedSteps_), world().time().time);
        engine::LogInfo(text);
    }

private:
    long long frames_ = 0;
    long long fixedSteps_ = 0;
};

// A panel drawn straight into the 2D draw list, over the 3D scene: a rounded
// rectangle with a clipped stripe and a dot, in screen pixels from the top-left.
class DemoOverlay : public engine::Component {
protected:
    void OnLateUpdate() override {
        if (!panel_) {
            engine::TextureRecipe r;
            r.kind = engine::TextureKind::RoundedRect;
            r.width = 420;
            r.height = 160;
            r.radius = 32;
            r.color = engine::Color(1, 1, 1, 1);
            r.wrap = engine::TextureWrap::Clamp;
            panel_ = engine::Texture::Procedural(r);
            r.kind = engine::TextureKind::Circle;
            r.width = r.height = 64;
            dot_ = engine::Texture::Procedural(r);
        }
        auto& list = engine::DrawList2D::Main();
        list.AddRect(panel_.get(), {60, 60, 420, 160}, engine::Color(0.13f, 0.2f, 0.32f, 0.85f));
        list.PushClip({60, 60, 420, 160});
        list.AddRect(nullptr, {40, 180, 500, 20}, engine::Color(0.95f, 0.75f, 0.3f, 1));
        list.PopClip();
        list.AddRect(dot_.get(), {90, 90, 80, 80}, engine::Color(0.3f, 0.8f, 0.45f, 1));
    }

private:
    std::shared_ptr<engine::Texture> panel_, dot_;
};

}  // namespace

void BuildDemoScene(engine::World& world) {
    world.CreateObject("Demo")->AddComponent<LoopCounter>();
    // Drawing: a few primitives with materials, a sprite, and a 2D panel on top.
    engine::Assets::Main().AddScene("examples/render/scene", world);
    world.CreateObject("Overlay")->AddComponent<DemoOverlay>();
}

}  // namespace kestova_app
