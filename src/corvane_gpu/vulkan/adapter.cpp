#include "corvane_gpu/vulkan/adapter.hpp"

#include <algorithm>

namespace corvane::gpu {
namespace {

constexpr std::array preferred_types{VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU, VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU,
                                     VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU, VK_PHYSICAL_DEVICE_TYPE_CPU};

std::ptrdiff_t preference_rank(const Adapter& adapter) {
    return std::ranges::find(preferred_types, adapter.properties.deviceType) - preferred_types.begin();
}

std::optional<std::uint32_t> find_queue_family(VkPhysicalDevice device, const std::optional<WindowSurface>& surface) {
    const auto families = enumerate<VkQueueFamilyProperties>(vkGetPhysicalDeviceQueueFamilyProperties, device);
    for (std::uint32_t family = 0; family < families.size(); ++family) {
        if (!(families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT)) continue;
        if (!surface) return family;
        VkBool32 presents = VK_FALSE;
        vkGetPhysicalDeviceSurfaceSupportKHR(device, family, surface->handle(), &presents);
        if (presents) return family;
    }
    return std::nullopt;
}

std::optional<Adapter> inspect(VkPhysicalDevice device, const std::optional<WindowSurface>& surface) {
    Adapter adapter{.handle = device};
    vkGetPhysicalDeviceProperties(device, &adapter.properties);
    vkGetPhysicalDeviceFeatures(device, &adapter.features);
    vkGetPhysicalDeviceMemoryProperties(device, &adapter.memory);
    if (adapter.properties.apiVersion < VK_API_VERSION_1_3 || !adapter.features.independentBlend) return std::nullopt;

    const auto family = find_queue_family(device, surface);
    if (!family) return std::nullopt;
    adapter.queue_family = *family;
    return adapter;
}

} // namespace

Adapter choose_adapter(const Instance& instance, const std::optional<NativeWindow>& window) {
    std::optional<WindowSurface> surface;
    if (window) surface.emplace(instance, *window);

    std::vector<Adapter> usable;
    for (const auto device : enumerate<VkPhysicalDevice>(vkEnumeratePhysicalDevices, instance.handle())) {
        if (const auto adapter = inspect(device, surface)) usable.push_back(*adapter);
    }
    require(!usable.empty(),
            window ? "no Vulkan 1.3 device can present to the window" : "no Vulkan 1.3 device was found");
    return std::ranges::min(usable, {}, preference_rank);
}

} // namespace corvane::gpu
