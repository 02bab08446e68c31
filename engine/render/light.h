#pragma once
// The scene's one directional light with its ambient term: surfaces of lit
// materials show colour * (ambient + intensity * colour of light * max(0, n . -direction)).
// The light shines along its object's forward. With no enabled light the
// scene uses Light::Defaults(): from the upper left, in front of the
// track, so the top, front and left faces of a box read differently.
// With several, the first enabled one is used.
#include <glm/vec3.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

struct LightSetup {
    glm::vec3 direction{0.35f, -0.75f, 0.55f};  // unit, the way the light travels
    Color color = Color::White();
    float intensity = 0.65f;
    Color ambient{0.45f, 0.45f, 0.48f, 1.0f};
};

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 0.65f;
    Color ambient{0.45f, 0.45f, 0.48f, 1.0f};

    static LightSetup Defaults();
    LightSetup Setup() const;  // direction from the object's forward

    void Reflect(Fields& fields) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
