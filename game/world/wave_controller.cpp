#include "game/world/wave_controller.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/tween/tween.h"

namespace Kestova::Rolvane {

WaveController* WaveController::instance = nullptr;
const std::int32_t WaveController::DISTANCE_ID = engine::Shader::PropertyToID(DISTANCE_NAME);
const std::int32_t WaveController::Center_ID = engine::Shader::PropertyToID("_Center");

void WaveController::Reflect(engine::Fields& f) { f("waveMaterial", waveMaterial); }

void WaveController::OnCreated() { instance = this; }

void WaveController::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void WaveController::SendWave(glm::vec2 center, float duration) {
    const engine::Material* material = WaveMaterial();
    if (!material) {
        engine::LogWarning("[Wave] no wave controller with a material in the scene; the wave is not sent");
        return;
    }
    material->SetVector(Center_ID, {center.x, center.y, 0.0f, 0.0f});
    material->SetFloat(DISTANCE_ID, 0.0f);
    // A newer wave does not kill this one: both write the distance until the
    // older one ends. The newer one is updated later in each frame, so the
    // drawn ring is always the newest wave's.
    engine::Tween::Float(0.0f, END_DISTANCE, duration,
                         [material](float distance) { material->SetFloat(DISTANCE_ID, distance); });
}

}  // namespace Kestova::Rolvane
