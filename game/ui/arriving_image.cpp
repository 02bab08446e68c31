#include "game/ui/arriving_image.h"

namespace Kestova {

bool ArrivingImage::HitTest(glm::vec2 screenPoint) const {
    if (Image::HitTest(screenPoint)) return true;
    // A point on the resting rect is that far from the same point of the drawn one.
    return arrivalOffset_ != glm::vec2(0.0f) && Image::HitTest(screenPoint - arrivalOffset_);
}

}  // namespace Kestova
