#pragma once
// Plain polygon geometry used to build 2D colliders (no Box2D here; tests may
// use it). Points in metres; outlines are closed (last joins first).
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace engine::polygon2d {

// Positive for counter-clockwise outlines.
float SignedArea(std::span<const glm::vec2> outline);
// Drops corners closer than minDistance to the previous kept one (and the
// closing duplicate) and corners on a straight line between their neighbours.
std::vector<glm::vec2> Clean(std::span<const glm::vec2> outline, float minDistance);
// The same into `kept` (its buffer reused; it must not alias the outline).
void Clean(std::span<const glm::vec2> outline, float minDistance, std::vector<glm::vec2>& kept);
// Convex and winding once (either direction); straight corners allowed.
bool IsConvex(std::span<const glm::vec2> outline);
// Inside or on the boundary (even-odd rule).
bool Contains(std::span<const glm::vec2> outline, const glm::vec2& point);
glm::vec2 ClosestPointOnSegment(const glm::vec2& a, const glm::vec2& b, const glm::vec2& point);
// Splits a simple counter-clockwise outline into convex counter-clockwise
// pieces of at most maxCorners corners. False when it cannot (the outline
// crosses itself or is degenerate); pieces is then left empty.
bool Decompose(std::span<const glm::vec2> outline, int maxCorners, std::vector<std::vector<glm::vec2>>& pieces);

}  // namespace engine::polygon2d
