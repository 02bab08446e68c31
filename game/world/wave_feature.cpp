#include "game/world/wave_feature.h"

#include <utility>

#include "engine/data/fields.h"
#include "engine/render/material.h"
#include "game/world/wave_controller.h"

namespace Kestova::Rolvane {

WaveRenderPass::WaveRenderPass(std::string tag, engine::RenderStage stage, const engine::Material* material)
    : profilerTag(std::move(tag)), materialToBlit(material) {
    renderPassEvent = stage;
}

void WaveRenderPass::Setup(engine::RenderTargetId target) { cameraColorTargetIdent = target; }

void WaveRenderPass::Configure(engine::RenderContext& context, const engine::RenderTextureDesc& cameraTargetDesc) {
    // The camera's size and format, but single-sampled and without depth: a
    // full-screen copy has no edges to smooth and nothing to depth-test, and a
    // multisampled copy would cost a second resolve and four times the memory.
    engine::RenderTextureDesc desc = cameraTargetDesc;
    desc.samples = 1;
    desc.depthBits = 0;
    tempTexture = context.temporaryTargets().GetTemporary(desc, TEMP_TEXTURE_NAME);
}

void WaveRenderPass::Execute(engine::RenderContext& context) {
    engine::CommandList* list = context.commandLists().Get(profilerTag);
    list->Clear();
    list->Blit(cameraColorTargetIdent, engine::RenderTargetId::Of(tempTexture), materialToBlit, 0);
    list->Blit(engine::RenderTargetId::Of(tempTexture), cameraColorTargetIdent);
    context.ExecuteCommandList(*list);
    list->Clear();
    context.commandLists().Release(list);
}

void WaveRenderPass::FrameCleanup(engine::RenderContext& context) {
    context.temporaryTargets().ReleaseTemporary(tempTexture);
    tempTexture = nullptr;
}

void WaveFeature::WaveSettings::Reflect(engine::Fields& f) {
    f("IsEnabled", IsEnabled)("WhenToInsert", WhenToInsert)("MaterialToBlit", MaterialToBlit);
}

void WaveFeature::Reflect(engine::Fields& f) { f("settings", settings); }

void WaveFeature::Create() {
    myRenderPass = std::make_unique<WaveRenderPass>("My custom pass", settings.WhenToInsert, settings.MaterialToBlit);
}

void WaveFeature::AddRenderPasses(engine::CameraRenderer& renderer) {
    if (!settings.IsEnabled || !myRenderPass) return;
    // At rest (the ripple spread out to its end) the shader would copy every pixel
    // unchanged: two full-screen draws for nothing, the frame's dearest part on a slow GPU.
    if (const engine::Material* material = myRenderPass->materialToBlit;
        material && material->GetFloat(WaveController::DISTANCE_NAME, 0.0f) >= WaveController::END_DISTANCE)
        return;
    myRenderPass->Setup(renderer.cameraColorTarget());
    renderer.EnqueuePass(myRenderPass.get());
}

}  // namespace Kestova::Rolvane
