#pragma once
// Counts heap allocations made through the global operator new, so a
// benchmark can report allocations per iteration next to its timings.
// The replacement operators live in alloc_counter.cpp (one per executable).
#include <cstddef>

namespace bench {

// Allocations since the program started.
std::size_t AllocationCount();

}  // namespace bench
