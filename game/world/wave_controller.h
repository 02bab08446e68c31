#pragma once
// The screen wave a fan sends when it fires: writes the ripple's centre into
// the wave material and animates the ripple's travelled distance from 0 to
// 2 (width units) over the wave's duration. The wave feature (wave_feature.h)
// redraws every camera picture through that same material; its shader does
// the displacing. A ripple at distance 2 has faded out: the picture is untouched.
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/component.h"

namespace engine {
class Material;
}

namespace Kestova::Rolvane {

class WaveController : public engine::Component {
public:
    static WaveController* instance;  // set at creation

    // Authored: the ripple material, the same one the wave feature blits with.
    const engine::Material* waveMaterial = nullptr;

    static const engine::Material* WaveMaterial() { return instance ? instance->waveMaterial : nullptr; }
    static constexpr const char* DISTANCE_NAME = "_Distance";
    static const std::int32_t DISTANCE_ID;  // "_Distance": the ring's travelled distance, width units
    static const std::int32_t Center_ID;    // "_Center": x, y of the centre in width units, z = w = 0
    // Where the distance animation ends: past every corner of a phone screen.
    static constexpr float END_DISTANCE = 2.0f;

    // Starts a ripple at center (viewport x; viewport y divided by the camera's
    // aspect, so both are in screen widths) travelling for duration seconds of
    // game time. A ripple already running keeps its animation to its end.
    static void SendWave(glm::vec2 center, float duration);

    void Reflect(engine::Fields& f) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Kestova::Rolvane
