#include "demo_scene.h"

#include <cstdio>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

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

}  // namespace

void BuildDemoScene(engine::World& world) { world.CreateObject("Demo")->AddComponent<LoopCounter>(); }

}  // namespace kestova_app
