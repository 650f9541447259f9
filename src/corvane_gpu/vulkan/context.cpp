#include "corvane_gpu/vulkan/context.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <memory>

namespace corvane::gpu {
namespace {

VkDevice create_device(const Adapter& adapter, bool presents) {
    const float priority = 1.0f;
    const VkDeviceQueueCreateInfo queue{.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO,
                                        .queueFamilyIndex = adapter.queue_family,
                                        .queueCount = 1,
                                        .pQueuePriorities = &priority};
    const VkPhysicalDeviceFeatures features{.robustBufferAccess = VK_TRUE,
                                            .independentBlend = VK_TRUE,
                                            .samplerAnisotropy = adapter.features.samplerAnisotropy};
    const VkPhysicalDeviceVulkan13Features newer_features{
        .sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES, .dynamicRendering = VK_TRUE};
    const char* const swapchain_extension = VK_KHR_SWAPCHAIN_EXTENSION_NAME;
    const VkDeviceCreateInfo info{.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO,
                                  .pNext = &newer_features,
                                  .queueCreateInfoCount = 1,
                                  .pQueueCreateInfos = &queue,
                                  .enabledExtensionCount = presents ? 1u : 0u,
                                  .ppEnabledExtensionNames = &swapchain_extension,
                                  .pEnabledFeatures = &features};
    VkDevice device = VK_NULL_HANDLE;
    const std::scoped_lock lock(loader_lock());
    check(vkCreateDevice(adapter.handle, &info, nullptr, &device), "open the GPU device");
    return device;
}

/// The properties to look for, best first.
std::array<VkMemoryPropertyFlags, 2> wanted_properties(MemoryKind kind) {
    constexpr VkMemoryPropertyFlags mapped = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    switch (kind) {
    case MemoryKind::Device: return {VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 0};
    case MemoryKind::Upload: return {mapped, mapped};
    case MemoryKind::Readback: return {mapped | VK_MEMORY_PROPERTY_HOST_CACHED_BIT, mapped};
    }
    std::unreachable();
}

std::uint32_t find_memory_type(const VkPhysicalDeviceMemoryProperties& memory, std::uint32_t allowed, MemoryKind kind) {
    for (const auto wanted : wanted_properties(kind)) {
        for (std::uint32_t type = 0; type < memory.memoryTypeCount; ++type) {
            if ((allowed & (1u << type)) && (memory.memoryTypes[type].propertyFlags & wanted) == wanted) return type;
        }
    }
    throw Failure("the device has no suitable memory");
}

/// A software device's memory is ordinary memory, and faulting it in page by page costs more than drawing into it.
void prefer_huge_pages(VkDevice device, VkDeviceMemory memory, std::size_t size) {
    constexpr std::size_t huge_page = std::size_t{2} << 20;
    void* address = nullptr;
    if (size < huge_page || vkMapMemory(device, memory, 0, VK_WHOLE_SIZE, 0, &address) != VK_SUCCESS) return;
    if (std::align(huge_page, huge_page, address, size)) madvise(address, size - size % huge_page, MADV_HUGEPAGE);
    vkUnmapMemory(device, memory);
}

} // namespace

Context::Context(const DeviceOptions& options)
    : instance(options), adapter(choose_adapter(instance, options.window)),
      device(create_device(adapter, options.window.has_value())) {
    instance.set_label(device, VK_OBJECT_TYPE_DEVICE, device, std::string(options.label));
    vkGetDeviceQueue(device, adapter.queue_family, 0, &queue);

    const VkCommandPoolCreateInfo pool{.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO,
                                       .flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT,
                                       .queueFamilyIndex = adapter.queue_family};
    const VkResult result = vkCreateCommandPool(device, &pool, nullptr, &command_pool);
    if (result != VK_SUCCESS) {
        const std::scoped_lock lock(loader_lock());
        vkDestroyDevice(device, nullptr);
    }
    check(result, "create a command pool");
}

Context::~Context() {
    vkDestroyCommandPool(device, command_pool, nullptr);
    const std::scoped_lock lock(loader_lock());
    vkDestroyDevice(device, nullptr);
}

VkDeviceMemory Context::allocate(const VkMemoryRequirements& requirements, MemoryKind kind) const {
    const VkMemoryAllocateInfo info{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO,
                                    .allocationSize = requirements.size,
                                    .memoryTypeIndex =
                                        find_memory_type(adapter.memory, requirements.memoryTypeBits, kind)};
    VkDeviceMemory memory = VK_NULL_HANDLE;
    check(vkAllocateMemory(device, &info, nullptr, &memory), "allocate memory");
    const auto properties = adapter.memory.memoryTypes[info.memoryTypeIndex].propertyFlags;
    if (adapter.is_software() && (properties & VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT)) {
        prefer_huge_pages(device, memory, requirements.size);
    }
    return memory;
}

std::uint32_t Context::max_texture_size() const { return adapter.properties.limits.maxImageDimension2D; }

} // namespace corvane::gpu
