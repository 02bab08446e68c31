#include "engine/physics3d/bullet_blocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KESTOVA_BULLET_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KESTOVA_BULLET_BLOCKS 0
#endif
#endif
#ifndef KESTOVA_BULLET_BLOCKS
#define KESTOVA_BULLET_BLOCKS 1
#endif

namespace engine::bullet_blocks {

namespace {

// Size classes 16, 32, ... 1 MiB (a long strip's triangle mesh and its BVH fit); larger blocks go to the heap and back.
constexpr int kClasses = 17;
constexpr std::size_t kSmallest = 16;
constexpr std::uint64_t kLarge = kClasses;
// Marks our blocks: one made before Install (by Bullet's own allocator) goes back to the heap as it came.
constexpr std::uint64_t kMagic = 0x4b65737442756c6cull;

struct Header {  // 16 bytes: the block behind it keeps malloc's alignment
    std::uint64_t magic;
    std::uint64_t sizeClass;
};
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;
    FreeBlock* heads[kClasses] = {};
};

// Never destroyed: Bullet objects with static lifetime may be freed after everything else.
Lists& Shared() {
    static Lists* lists = new Lists;
    return *lists;
}

int ClassFor(std::size_t size) {
    int c = 0;
    for (std::size_t capacity = kSmallest; capacity < size && c < kClasses; capacity <<= 1) ++c;
    return c;
}

void* Allocate(std::size_t size) {
    int c = ClassFor(size);
    Lists& lists = Shared();
    if (c < kClasses) {
        std::lock_guard lock(lists.mutex);
        if (FreeBlock* block = lists.heads[c]) {
            lists.heads[c] = block->next;
            return block;
        }
    }
    std::size_t capacity = c < kClasses ? kSmallest << c : size;
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + capacity));
    if (!header) return nullptr;
    header->magic = kMagic;
    header->sizeClass = c < kClasses ? static_cast<std::uint64_t>(c) : kLarge;
    return header + 1;
}

void Release(void* memory) {
    if (!memory) return;
    Header* header = static_cast<Header*>(memory) - 1;
    if (header->magic != kMagic) {
        std::free(memory);
        return;
    }
    if (header->sizeClass >= kLarge) {
        std::free(header);
        return;
    }
    Lists& lists = Shared();
    std::lock_guard lock(lists.mutex);
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = lists.heads[header->sizeClass];
    lists.heads[header->sizeClass] = block;
}

}  // namespace

void Install() {
#if KESTOVA_BULLET_BLOCKS
    static const bool installed = [] {
        Shared();
        btAlignedAllocSetCustom(Allocate, Release);
        return true;
    }();
    (void)installed;
#endif
}

}  // namespace engine::bullet_blocks
