/*
 * Copies mesh data, derives smooth vertex normals and scans for the local bounding box. Assignment
 * and RecalculateNormals move the version themselves, while code that edits the public arrays
 * directly has to call MarkChanged. Bounds are rescanned in full on each call, which is why
 * MeshRenderer caches them by version.
 */
#include "engine/render/mesh.h"

#include <glm/geometric.hpp>
#include <algorithm>
#include <limits>

namespace engine {

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    vertices = other.vertices;
    uv = other.uv;
    triangles = other.triangles;
    normals = other.normals;
    colors = other.colors;
    // Versions 3 and 7 give 8. gpu_ is not assigned, so this mesh keeps its own identity.
    version_ = std::max(version_, other.version_) + 1;
    return *this;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    // One or two leftover indices at the end are ignored.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product's length is twice the area: bigger faces weigh more.
        glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Unused vertices have length zero, and dividing by it would give NaN.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f);
    }
    MarkChanged();
}

glm::vec3 Mesh::BoundsMin() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 m(std::numeric_limits<float>::max());
    for (const auto& v : vertices) m = glm::min(m, v);
    return m;
}

glm::vec3 Mesh::BoundsMax() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 m(std::numeric_limits<float>::lowest());
    for (const auto& v : vertices) m = glm::max(m, v);
    return m;
}

}  // namespace engine
