#include "corvane_gpu/vulkan/swapchain.hpp"

#include "corvane_gpu/vulkan/conversions.hpp"

#include <algorithm>
#include <bit>
#include <limits>

namespace corvane::gpu {
namespace {

// One on screen and two in the making.
constexpr std::uint32_t preferred_image_count = 3;

Extent choose_size(const VkSurfaceCapabilitiesKHR& surface, Extent wanted) {
    const bool window_decides = surface.currentExtent.width != std::numeric_limits<std::uint32_t>::max();
    if (window_decides) return {surface.currentExtent.width, surface.currentExtent.height};
    return {std::clamp(wanted.width, surface.minImageExtent.width, surface.maxImageExtent.width),
            std::clamp(wanted.height, surface.minImageExtent.height, surface.maxImageExtent.height)};
}

std::uint32_t choose_image_count(const VkSurfaceCapabilitiesKHR& surface) {
    const std::uint32_t count = std::max(preferred_image_count, surface.minImageCount);
    return surface.maxImageCount == 0 ? count : std::min(count, surface.maxImageCount);
}

// The lowest bit, which is "opaque" wherever that is offered.
VkCompositeAlphaFlagBitsKHR choose_alpha_mode(const VkSurfaceCapabilitiesKHR& surface) {
    return static_cast<VkCompositeAlphaFlagBitsKHR>(1u << std::countr_zero(surface.supportedCompositeAlpha));
}

} // namespace

TextureFormat choose_surface_format(const Context& context, const WindowSurface& surface) {
    const auto offers =
        enumerate<VkSurfaceFormatKHR>(vkGetPhysicalDeviceSurfaceFormatsKHR, context.adapter.handle, surface.handle());
    require(!offers.empty(), "surface has no supported configuration");
    for (const VkSurfaceFormatKHR& offer : offers) {
        if (offer.colorSpace != VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) continue;
        for (const auto format : {TextureFormat::Bgra8UnormSrgb, TextureFormat::Rgba8UnormSrgb}) {
            if (offer.format == to_vulkan(format)) return format;
        }
    }
    throw Failure("surface has no supported sRGB format");
}

Swapchain::~Swapchain() {
    {
        const std::scoped_lock lock(loader_lock());
        vkDestroySwapchainKHR(device(), handle, nullptr);
    }
    for (const VkSemaphore semaphore : drawn) vkDestroySemaphore(device(), semaphore, nullptr);
    for (const VkFence fence : finished) vkDestroyFence(device(), fence, nullptr);
    vkDestroyFence(device(), acquired, nullptr);
}

void Swapchain::create(const WindowSurface& surface, TextureFormat format, Extent wanted) {
    VkSurfaceCapabilitiesKHR capabilities{};
    check(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(context->adapter.handle, surface.handle(), &capabilities),
          "query the window surface");
    size = choose_size(capabilities, wanted);
    if (size.width == 0 || size.height == 0) return;
    const VkSwapchainCreateInfoKHR info{.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR,
                                        .surface = surface.handle(),
                                        .minImageCount = choose_image_count(capabilities),
                                        .imageFormat = to_vulkan(format),
                                        .imageColorSpace = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR,
                                        .imageExtent = {size.width, size.height},
                                        .imageArrayLayers = 1,
                                        .imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT,
                                        .preTransform = capabilities.currentTransform,
                                        .compositeAlpha = choose_alpha_mode(capabilities),
                                        .presentMode = VK_PRESENT_MODE_FIFO_KHR,
                                        // Frames are drawn in part over what an image held.
                                        .clipped = VK_FALSE};
    {
        const std::scoped_lock lock(loader_lock());
        check(vkCreateSwapchainKHR(device(), &info, nullptr, &handle), "create the window's images");
    }
    images = enumerate<VkImage>(vkGetSwapchainImagesKHR, device(), handle);
    shown.assign(images.size(), false);

    const VkSemaphoreCreateInfo semaphore_info{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    drawn.resize(images.size());
    for (VkSemaphore& semaphore : drawn) {
        check(vkCreateSemaphore(device(), &semaphore_info, nullptr, &semaphore), "create a semaphore");
    }
    const VkFenceCreateInfo fence_info{.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    finished.resize(images.size());
    for (VkFence& fence : finished) check(vkCreateFence(device(), &fence_info, nullptr, &fence), "create a fence");
    check(vkCreateFence(device(), &fence_info, nullptr, &acquired), "create a fence");
}

} // namespace corvane::gpu
