#pragma once

#include "corvane_gpu/vulkan/instance.hpp"

namespace corvane::gpu {

/// A physical device and the family of its queues that we use.
struct Adapter {
    VkPhysicalDevice handle = VK_NULL_HANDLE;
    std::uint32_t queue_family = 0;
    VkPhysicalDeviceProperties properties{};
    VkPhysicalDeviceFeatures features{};
    VkPhysicalDeviceMemoryProperties memory{};

    bool is_software() const { return properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU; }
};

/// The fastest kind of adapter that can draw, and present to `window` if there is one. Throws when there is none.
Adapter choose_adapter(const Instance& instance, const std::optional<NativeWindow>& window);

} // namespace corvane::gpu
