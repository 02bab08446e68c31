#pragma once
// What the 2D and 3D physics share when they write simulated poses back to
// objects: bodies in parents-first order, and which transforms were written
// in the current pass (so a body whose ancestors all stayed put need not be
// read back to find out whether one of them dragged it).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/transform.h"

namespace engine {

// Number of ancestors of the transform.
inline int HierarchyDepth(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Orders bodies (anything with transform()) parents first, keeping the order
// among equals. Insertion sort: stable without std::stable_sort's heap
// buffer, and the list is already in order on most steps.
template <class Body>
void SortParentsFirst(std::vector<Body*>& bodies) {
    for (std::size_t i = 1; i < bodies.size(); ++i)
        for (std::size_t j = i; j > 0 && HierarchyDepth(bodies[j]->transform()) <
                                             HierarchyDepth(bodies[j - 1]->transform());
             --j)
            std::swap(bodies[j], bodies[j - 1]);
}

// When an object's world pose (or scale) was last read by a per-step reader:
// an object whose transform chain took no stamp since is not read again. The
// reader marks it right after a read that left it agreeing with what the
// reader keeps (its synced pose, its built scale).
class TransformReadStamp {
public:
    bool Unchanged(const Transform& transform) const { return transform.worldChangeStamp() <= stamp_; }
    void Mark() { stamp_ = Transform::CurrentStamp(); }

private:
    std::uint64_t stamp_ = 0;
};

// The transforms written so far in one write-back pass.
class WrittenTransforms {
public:
    void Clear() { written_.clear(); }
    void Add(const Transform& transform) { written_.push_back(&transform); }
    // True when one of the transform's ancestors was written in this pass.
    bool AncestorWritten(const Transform& transform) const {
        if (written_.empty()) return false;
        for (const Transform* t = transform.parent(); t; t = t->parent())
            for (const Transform* w : written_)
                if (w == t) return true;
        return false;
    }

private:
    std::vector<const Transform*> written_;  // a few bodies move at a time; keeps its capacity
};

}  // namespace engine
