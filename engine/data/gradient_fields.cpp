// The authored fields of the core's gradient, here with the rest of the
// field machinery so that core/ needs no data header.
#include "engine/core/gradient.h"
#include "engine/data/fields.h"

namespace engine {

void GradientColorKey::Reflect(Fields& f) { f("color", color)("time", time); }
void GradientAlphaKey::Reflect(Fields& f) { f("alpha", alpha)("time", time); }
void Gradient::Reflect(Fields& f) { f("colorKeys", colorKeys)("alphaKeys", alphaKeys); }

}  // namespace engine
