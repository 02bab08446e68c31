#include "game/world/world_random.h"

#include <glm/geometric.hpp>
#include <random>

namespace Kestova::WorldRandom {

namespace {
std::mt19937& Generator() {
    // A fixed seed: every run scatters the same way, so headless runs and their
    // screenshots repeat; smashes still differ from one another within a run.
    static std::mt19937 generator{0x4b657374u};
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
