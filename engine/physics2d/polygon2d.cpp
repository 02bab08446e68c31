#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics2d/polygon2d_internal.h"

namespace engine::polygon2d {

namespace {

float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Turn at b on the way a → b → c; positive is a left turn.
float Turn(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) { return Cross(b - a, c - b); }

bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    // Boundary counts as inside: a corner touching the candidate ear blocks it.
    return Turn(a, b, p) >= 0.0f && Turn(b, c, p) >= 0.0f && Turn(c, a, p) >= 0.0f;
}

using Piece = std::vector<int>;  // corner indices, counter-clockwise

bool PieceConvex(const Piece& piece, std::span<const glm::vec2> points) {
    const std::size_t n = piece.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2& a = points[piece[(i + n - 1) % n]];
        const glm::vec2& b = points[piece[i]];
        const glm::vec2& c = points[piece[(i + 1) % n]];
        // A small tolerance keeps corners that became straight by merging.
        if (Turn(a, b, c) < -1e-6f * (glm::length(b - a) * glm::length(c - b) + 1e-12f)) return false;
    }
    return true;
}

// Joins two pieces along a shared edge (from → to in first, to → from in
// second); empty when they share none.
Piece Merge(const Piece& first, const Piece& second) {
    const std::size_t n = first.size(), m = second.size();
    for (std::size_t i = 0; i < n; ++i) {
        int from = first[i], to = first[(i + 1) % n];
        for (std::size_t j = 0; j < m; ++j) {
            if (second[j] != to || second[(j + 1) % m] != from) continue;
            Piece merged;
            // first from `to` round to `from`, then second's corners strictly between from and to.
            for (std::size_t k = 0; k < n; ++k) merged.push_back(first[(i + 1 + k) % n]);
            for (std::size_t k = 2; k < m; ++k) merged.push_back(second[(j + k) % m]);
            return merged;
        }
    }
    return {};
}

}  // namespace

float SignedArea(std::span<const glm::vec2> outline) {
    double area = 0.0;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2& a = outline[i];
        const glm::vec2& b = outline[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area * 0.5);
}

std::vector<glm::vec2> Clean(std::span<const glm::vec2> outline, float minDistance) {
    std::vector<glm::vec2> kept;
    Clean(outline, minDistance, kept);
    return kept;
}

void Clean(std::span<const glm::vec2> outline, float minDistance, std::vector<glm::vec2>& kept) {
    kept.clear();
    for (const glm::vec2& p : outline)
        if (kept.empty() || glm::distance(kept.back(), p) >= minDistance) kept.push_back(p);
    while (kept.size() > 1 && glm::distance(kept.back(), kept.front()) < minDistance) kept.pop_back();
    // Straight corners add nothing and make degenerate ears; drop until none is left.
    bool changed = true;
    while (changed && kept.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < kept.size() && kept.size() >= 3; ++i) {
            const std::size_t n = kept.size();
            const glm::vec2& a = kept[(i + n - 1) % n];
            const glm::vec2& b = kept[i];
            const glm::vec2& c = kept[(i + 1) % n];
            // (a corner that doubles back is a zero-area spike: it goes too)
            float scale = glm::length(b - a) * glm::length(c - b);
            if (std::abs(Turn(a, b, c)) <= 1e-6f * scale) {
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                --i;
            }
        }
    }
}

bool IsConvex(std::span<const glm::vec2> outline) {
    const std::size_t n = outline.size();
    if (n < 3) return false;
    int sign = 0;
    double turning = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2& a = outline[(i + n - 1) % n];
        const glm::vec2& b = outline[i];
        const glm::vec2& c = outline[(i + 1) % n];
        float t = Turn(a, b, c);
        if (std::abs(t) > 1e-7f * (glm::length(b - a) * glm::length(c - b) + 1e-12f)) {
            int s = t > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return false;
            sign = s;
        }
        glm::vec2 d1 = b - a, d2 = c - b;
        turning += std::atan2(static_cast<double>(Cross(d1, d2)), static_cast<double>(glm::dot(d1, d2)));
    }
    // A star drawn in one stroke turns the same way at every corner but winds twice.
    return sign != 0 && std::abs(std::abs(turning) - 2.0 * std::numbers::pi) < 1e-3;
}

bool Contains(std::span<const glm::vec2> outline, const glm::vec2& p) {
    bool inside = false;
    const std::size_t n = outline.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2& a = outline[i];
        const glm::vec2& b = outline[j];
        if (glm::distance(ClosestPointOnSegment(a, b, p), p) <= 1e-6f) return true;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

glm::vec2 ClosestPointOnSegment(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    glm::vec2 ab = b - a;
    float lengthSquared = glm::dot(ab, ab);
    if (lengthSquared <= 0.0f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

bool Decompose(std::span<const glm::vec2> outline, int maxCorners, std::vector<std::vector<glm::vec2>>& pieces) {
    pieces.clear();
    const int n = static_cast<int>(outline.size());
    if (n < 3 || maxCorners < 3 || SignedArea(outline) <= 0.0f) return false;

    // Ear clipping: cut off convex corners whose triangle holds no other corner.
    std::vector<Piece> parts;
    std::vector<int> ring(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = i;
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m; ++i) {
            int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            const glm::vec2 &a = outline[ia], &b = outline[ib], &c = outline[ic];
            if (Turn(a, b, c) <= 0.0f) continue;
            bool blocked = false;
            for (int other : ring) {
                if (other == ia || other == ib || other == ic) continue;
                if (InTriangle(outline[other], a, b, c)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            parts.push_back({ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) return false;  // crosses itself, or rounding left no ear
    }
    if (Turn(outline[ring[0]], outline[ring[1]], outline[ring[2]]) <= 0.0f) return false;
    parts.push_back(ring);

    // Greedy merging of neighbours while the union stays convex and small
    // enough (Hertel-Mehlhorn): at most four times the optimal piece count.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < parts.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < parts.size() && !merged; ++j) {
                if (parts[i].size() + parts[j].size() - 2 > static_cast<std::size_t>(maxCorners)) continue;
                Piece joined = Merge(parts[i], parts[j]);
                if (joined.empty() || !PieceConvex(joined, outline)) continue;
                parts[i] = std::move(joined);
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    for (const Piece& part : parts) {
        std::vector<glm::vec2> corners;
        for (int index : part) corners.push_back(outline[index]);
        pieces.push_back(std::move(corners));
    }
    return true;
}

}  // namespace engine::polygon2d
