#pragma once
// Triangle mesh data kept on the CPU: positions, texture coordinates,
// triangle indices, per-vertex normals and optional per-vertex colours, all
// in the owner's local space (world units). Drawing uploads it; geometry code
// builds it.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/gpu_resource.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh&) = default;
    // Assigning changes the contents: the version moves past both, so a GPU
    // copy of the old contents is never mistaken for the new ones.
    Mesh& operator=(const Mesh& other);

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> triangles;  // three indices per triangle
    std::vector<glm::vec3> normals;
    // Multiplies the draw's colour per vertex (a particle system's quads of
    // many colours in one draw); empty: white.
    std::vector<glm::vec4> colors;

    // Area-weighted vertex normals from the triangles; vertices that no
    // triangle uses (or only degenerate ones) get (0, 0, 0).
    void RecalculateNormals();
    // Bumps on every change so a renderer knows to upload again.
    std::uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

    // Identity for the renderer's GPU copy.
    const GpuTracked& gpu() const { return gpu_; }

private:
    std::uint64_t version_ = 1;
    GpuTracked gpu_;
};

}  // namespace engine
