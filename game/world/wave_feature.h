#pragma once
// The pipeline extension behind the screen wave: every frame, for every
// camera that lists it, the camera's finished picture is drawn through the
// wave material into a temporary target and copied back, so the material's
// shader (assets/shaders/ripple.json) can displace it around the ripple.
// It runs only while a ripple is travelling: at rest the shader would copy
// the picture unchanged, so no pass is added. The interface is drawn afterwards and never ripples.
#include <memory>
#include <string>

#include "engine/render/render_pipeline.h"

namespace engine {
class Material;
}

namespace Kestova::Rolvane {

class WaveRenderPass : public engine::RenderPass {
public:
    // Name of the temporary target the picture is drawn into.
    static constexpr const char* TEMP_TEXTURE_NAME = "_WaveTempTexture";

    WaveRenderPass(std::string profilerTag, engine::RenderStage renderPassEvent,
                   const engine::Material* materialToBlit);

    std::string profilerTag;  // label of its command list
    const engine::Material* materialToBlit = nullptr;
    engine::RenderTargetId cameraColorTargetIdent;  // set every frame by Setup
    engine::RenderTexture* tempTexture = nullptr;   // lent between Configure and FrameCleanup

    void Setup(engine::RenderTargetId cameraColorTargetIdent);

    void Configure(engine::RenderContext& context, const engine::RenderTextureDesc& cameraTargetDesc) override;
    void Execute(engine::RenderContext& context) override;
    void FrameCleanup(engine::RenderContext& context) override;
};

class WaveFeature : public engine::RenderFeature {
public:
    struct WaveSettings {
        bool IsEnabled = true;  // false: no pass is inserted, nothing is allocated
        engine::RenderStage WhenToInsert = engine::RenderStage::AfterRendering;
        const engine::Material* MaterialToBlit = nullptr;  // the wave controller's material
        void Reflect(engine::Fields& f);
    };

    WaveSettings settings;
    std::unique_ptr<WaveRenderPass> myRenderPass;

    void Reflect(engine::Fields& f) override;
    // Makes the pass from the settings; runs when the component is created.
    void Create() override;
    void AddRenderPasses(engine::CameraRenderer& renderer) override;
};

}  // namespace Kestova::Rolvane
