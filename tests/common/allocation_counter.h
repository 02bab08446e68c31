#pragma once
// Counts heap allocations made through operator new, so a test can assert
// that a hot path (one tween update, one physics step...) allocates nothing.
// The counting operators are left out of sanitizer builds, which bring their
// own; there Available() is false and such tests skip.
#include <cstdint>

namespace testing_support {

struct AllocationCounter {
    static bool Available();
    // Allocations so far in the whole process.
    static std::uint64_t Count();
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
