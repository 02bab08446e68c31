#pragma once
// Identity of CPU-side data (meshes, textures) that the GL renderer copies to
// the GPU on first use. The renderer keys its copies by serial and re-uploads
// when the data's version moves on; when the data goes, its serial is queued
// so the renderer frees the copy at the start of its next frame. Without a
// renderer nothing is queued and nothing is kept.
#include <cstdint>
#include <vector>

#include "engine/core/creation_serial.h"

namespace engine {

class GpuTracked {
public:
    // A copy is new data: its serial (and so its GPU copy) is its own.
    GpuTracked() = default;
    GpuTracked(const GpuTracked&) {}
    GpuTracked& operator=(const GpuTracked&) { return *this; }
    ~GpuTracked();

    std::uint64_t gpuSerial() const { return serial_.value(); }
    // Renderer side: the data now has a copy on the GPU of this renderer generation.
    void MarkOnGpu(std::uint32_t generation) const { gpuGeneration_ = generation; }

    // Renderer side: a renderer starts (new generation, returned) or stops (0).
    static std::uint32_t BeginGpuGeneration();
    static void EndGpuGeneration();
    // Serials released since the last call, for the live generation.
    static std::vector<std::uint64_t> TakeReleasedSerials();

private:
    CreationSerial serial_;
    mutable std::uint32_t gpuGeneration_ = 0;
};

}  // namespace engine
