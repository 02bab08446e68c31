/*
 * Replaces the global operator new and delete, so that allocations made through them anywhere in
 * the process raise one shared counter before malloc or aligned_alloc supplies the memory. Readers
 * take the running total and compare two readings.
 */
#include "common/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KESTOVA_COUNT_ALLOCATIONS 0
#else
#define KESTOVA_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}

namespace testing_support {

bool AllocationCounter::Available() { return KESTOVA_COUNT_ALLOCATIONS != 0; }
std::uint64_t AllocationCounter::Count() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace testing_support

#if KESTOVA_COUNT_ALLOCATIONS
// The array, nothrow and sized forms of the standard library forward to these.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for exhaustion here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc takes a multiple of the alignment: 40 bytes at 32 become (40 + 31) / 32 * 32 =
    // 64.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
