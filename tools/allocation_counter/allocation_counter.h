#pragma once
// Counts heap blocks taken by the whole process: malloc, calloc, realloc, the
// aligned forms, and operator new (which takes its memory through them), so
// that Box2D's and Bullet's own allocations are seen with ours. Linked into
// the test suites and the benchmarks only (the program never replaces its
// allocator), where a test asserts that a hot path (one tween update, one
// driving step...) allocates nothing and a benchmark reports allocations per
// iteration.
//
// Sanitizer builds bring their own allocator; there the counter steps aside:
// Available() is false and such tests skip.
#include <cstdint>

namespace testing_support {

struct AllocationCounter {
    static bool Available();
    // Blocks taken so far in the whole process (a realloc to a non-zero size
    // counts as one).
    static std::uint64_t Count();
    // Blocks given back (free, and realloc to size 0).
    static std::uint64_t Frees();
};

// Allocations made between construction and Count().
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCounter::Count()) {}
    std::uint64_t Count() const { return AllocationCounter::Count() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace testing_support
