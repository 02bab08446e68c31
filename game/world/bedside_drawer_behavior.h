#pragma once
// A bedside drawer prop whose two drawers stand open by a random amount,
// drawn again each time the prop is placed.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/world/initialized.h"

namespace Kestova {

class BedsideDrawerBehavior : public engine::Component, public IInitialized {
public:
    // Authored
    engine::Ref<engine::Transform> upperShelf;
    engine::Ref<engine::Transform> lowerShelf;
    float min = 0.7f;   // local z range of a drawer, world units
    float max = 2.88f;

    // Each drawer to its own local z in [min, max]; x and y stay.
    void Init() override;

    void Reflect(engine::Fields& f) override;
};

}  // namespace Kestova
