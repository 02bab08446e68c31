#pragma once
// The finish trigger, moved to each level's end: the vehicle entering it
// comes to rest on finishPoint and the level is complete.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace Kestova {

class FinishBehavior : public engine::Component {
public:
    // Authored
    engine::Ref<engine::Transform> finishPoint;  // where the vehicle comes to rest

    void Reflect(engine::Fields& f) override;

protected:
    // Finish takes the vehicle out of the simulation, so this fires once per drive.
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace Kestova
