// The C allocator is replaced in the executable that links this file: the
// dynamic linker binds every library's malloc (libstdc++'s operator new,
// Box2D, Bullet, SDL) to these, and they forward to glibc's own entry points
// (__libc_malloc and friends). Those are plain exported functions, so there is
// no dlsym lookup, which itself allocates and would recurse into us.
#include "allocation_counter/allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define KESTOVA_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KESTOVA_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef KESTOVA_COUNT_ALLOCATIONS
#if defined(__GLIBC__)
#define KESTOVA_COUNT_ALLOCATIONS 1
#else
#define KESTOVA_COUNT_ALLOCATIONS 0  // glibc's entry points are what we forward to
#endif
#endif

namespace {
// Constant-initialised: the loader and static constructors allocate before main.
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_frees{0};
}  // namespace

namespace testing_support {

bool AllocationCounter::Available() { return KESTOVA_COUNT_ALLOCATIONS != 0; }
std::uint64_t AllocationCounter::Count() { return g_allocations.load(std::memory_order_relaxed); }
std::uint64_t AllocationCounter::Frees() { return g_frees.load(std::memory_order_relaxed); }

}  // namespace testing_support

#if KESTOVA_COUNT_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

namespace {
void Took() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
bool PowerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }
}  // namespace

void* malloc(std::size_t size) noexcept {
    Took();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    Took();
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
    if (block && size == 0)
        g_frees.fetch_add(1, std::memory_order_relaxed);
    else
        Took();
    return __libc_realloc(block, size);
}

void free(void* block) noexcept {
    if (block) g_frees.fetch_add(1, std::memory_order_relaxed);
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Took();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Took();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    Took();
    void* block = __libc_memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}
}  // extern "C"
#endif
