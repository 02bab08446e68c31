#include "engine/render/gpu_resource.h"

namespace engine {

namespace {
std::uint32_t g_generation = 0;      // live renderer generation, 0 when none
std::uint32_t g_lastGeneration = 0;  // never reused, so stale marks stay stale
std::vector<std::uint64_t> g_released;
}  // namespace

GpuTracked::~GpuTracked() {
    if (gpuGeneration_ != 0 && gpuGeneration_ == g_generation) g_released.push_back(serial_.value());
}

std::uint32_t GpuTracked::BeginGpuGeneration() {
    g_released.clear();
    g_generation = ++g_lastGeneration;
    return g_generation;
}

void GpuTracked::EndGpuGeneration() {
    g_generation = 0;
    g_released.clear();
}

std::vector<std::uint64_t> GpuTracked::TakeReleasedSerials() {
    std::vector<std::uint64_t> out;
    out.swap(g_released);
    return out;
}

}  // namespace engine
