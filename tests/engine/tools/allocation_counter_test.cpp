// The allocation counter must see the C allocator, which Box2D and Bullet use,
// as well as operator new, or a "zero allocations" test passes while the
// physics libraries take blocks every step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "allocation_counter/allocation_counter.h"

namespace {

using testing_support::AllocationCounter;
using testing_support::AllocationScope;

// Called through volatile pointers: the compiler may drop a malloc/free pair it can see.
void* (*volatile g_malloc)(std::size_t) = std::malloc;
void* (*volatile g_calloc)(std::size_t, std::size_t) = std::calloc;
void* (*volatile g_realloc)(void*, std::size_t) = std::realloc;
void* (*volatile g_alignedAlloc)(std::size_t, std::size_t) = std::aligned_alloc;
void (*volatile g_free)(void*) = std::free;
// new-expressions whose result escapes cannot be dropped either.
std::string* volatile g_string = nullptr;
struct alignas(128) OverAligned {
    char bytes[128];
};
OverAligned* volatile g_overAligned = nullptr;

struct AllocationCase {
    const char* name;
    std::function<void()> run;
    std::uint64_t taken, freed;
};

TEST(AllocationCounter, sees_every_way_of_taking_and_giving_back_a_block) {
    if (!AllocationCounter::Available()) GTEST_SKIP() << "no allocation counting in this build";
    const AllocationCase cases[] = {
        {"malloc", [] { g_free(g_malloc(24)); }, 1, 1},
        {"calloc", [] { g_free(g_calloc(3, 8)); }, 1, 1},
        {"realloc from null, grown, to zero",
         [] {
             void* p = g_realloc(nullptr, 16);
             p = g_realloc(p, 4096);
             g_realloc(p, 0);
         },
         2, 1},
        {"aligned_alloc", [] { g_free(g_alignedAlloc(64, 128)); }, 1, 1},
        {"posix_memalign",
         [] {
             void* p = nullptr;
             if (posix_memalign(&p, 64, 100) == 0) g_free(p);
         },
         1, 1},
        {"operator new (the string and its long buffer)",
         [] {
             g_string = new std::string(100, 'x');
             delete g_string;
         },
         2, 2},
        {"over-aligned new",
         [] {
             g_overAligned = new OverAligned;
             delete g_overAligned;
         },
         1, 1},
        {"free(nullptr) gives nothing back", [] { g_free(nullptr); }, 0, 0},
    };
    for (const AllocationCase& c : cases) {
        const std::uint64_t frees = AllocationCounter::Frees();
        AllocationScope scope;
        c.run();
        EXPECT_EQ(scope.Count(), c.taken) << c.name;
        EXPECT_EQ(AllocationCounter::Frees() - frees, c.freed) << c.name;
    }
}

}  // namespace
