#pragma once
// Bullet's memory (every btAlignedAlloc: bodies, shapes, broadphase proxies
// and tree nodes, triangle meshes, BVH nodes, arrays) comes from free lists
// of blocks by size class that keep what Bullet gives back, as Box2D's block
// allocator does for Box2D. A pooled object leaving and entering the world
// (its broadphase proxy and tree nodes go and come) or a strip's triangle mesh
// rebuilt at another level then reuses blocks instead of taking new ones from
// the heap. Installed once, before the first Bullet world makes anything.
//
// Under the sanitizers the blocks go straight to the heap, so that a use after
// free inside Bullet is still caught.
namespace engine::bullet_blocks {

// Idempotent; before the first Bullet allocation (Physics3DWorld does it first thing).
void Install();

}  // namespace engine::bullet_blocks
