#pragma once
// Random numbers of the world's props and obstacles: one generator for the
// run, always seeded alike, so a run played again scatters the same way.
#include <glm/vec3.hpp>

namespace Kestova::WorldRandom {

// Uniform in [min, max].
float Range(float min, float max);
// Uniform inside the sphere of radius 1 around the origin.
glm::vec3 InsideUnitSphere();

}  // namespace Kestova::WorldRandom
