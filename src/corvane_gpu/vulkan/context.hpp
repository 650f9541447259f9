#pragma once

#include "corvane_gpu/vulkan/adapter.hpp"

namespace corvane::gpu {

enum class MemoryKind {
    Device,   ///< Fastest for the GPU; not mapped.
    Upload,   ///< Mapped and coherent.
    Readback, ///< Mapped, coherent and, where possible, cached.
};

/// The logical device. Every object keeps its context alive, so objects may be dropped in any order.
class Context {
public:
    explicit Context(const DeviceOptions& options);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    VkDeviceMemory allocate(const VkMemoryRequirements& requirements, MemoryKind kind) const;
    std::uint32_t max_texture_size() const;

    const Instance instance;
    const Adapter adapter;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    VkCommandPool command_pool = VK_NULL_HANDLE;
};

} // namespace corvane::gpu
