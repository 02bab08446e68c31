#pragma once
// An image that takes a finger where it is going as well as where it is
// drawn. The part buttons slide up into place when a drive starts; a player
// who already has a finger on the spot where the button comes to rest must not
// have the press lost because the button had not got there yet.
#include <glm/vec2.hpp>

#include "engine/ui/image.h"

namespace Kestova {

class ArrivingImage : public engine::Image {
public:
    // Screen pixels from where the image is drawn to where it comes to rest;
    // zero when it is there, or when it is leaving (a button sliding away takes no finger at its old place).
    void SetArrivalOffset(glm::vec2 offset) { arrivalOffset_ = offset; }
    glm::vec2 ArrivalOffset() const { return arrivalOffset_; }

    // Inside its rect as drawn, or as it will be drawn at rest.
    bool HitTest(glm::vec2 screenPoint) const override;

private:
    glm::vec2 arrivalOffset_{0.0f};
};

}  // namespace Kestova
