#include "game/world/world_random.h"

#include <glm/geometric.hpp>
#include <random>

namespace Kestova::WorldRandom {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
}  // namespace

float Range(float min, float max) {
    if (max < min) return min;
    return std::uniform_real_distribution<float>(min, max)(Generator());
}

glm::vec3 InsideUnitSphere() {
    // Rejection keeps the points uniform over the volume.
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
    for (;;) {
        glm::vec3 p{axis(Generator()), axis(Generator()), axis(Generator())};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace Kestova::WorldRandom
