#pragma once

#include "corvane_gpu/vulkan/objects.hpp"

namespace corvane::gpu {

/// The first sRGB format in the surface's own order. Throws when it has none.
TextureFormat choose_surface_format(const Context& context, const WindowSurface& surface);

/// One generation of a window's images. It must be dropped, with the queue idle, before the next is made.
struct Swapchain : Object {
    ~Swapchain();
    /// Leaves `handle` null when the window has no area. The window's real size wins over `wanted`.
    void create(const WindowSurface& surface, TextureFormat format, Extent wanted);

    VkSwapchainKHR handle = VK_NULL_HANDLE;
    Extent size;
    std::vector<VkImage> images;
    /// For each image, whether it was shown, and so holds a frame drawn into it.
    std::vector<bool> shown;
    /// One for each image: signalled when the frame drawn into it is complete.
    std::vector<VkSemaphore> drawn;
    /// One for each image: signalled when the frame drawn into it is complete, for the thread that presents it.
    std::vector<VkFence> finished;
    VkFence acquired = VK_NULL_HANDLE;
};

} // namespace corvane::gpu
