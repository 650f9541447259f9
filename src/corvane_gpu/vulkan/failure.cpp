#include "corvane_gpu/vulkan/failure.hpp"

#include <fmt/core.h>

namespace corvane::gpu {
namespace {

std::string describe(VkResult result) {
    switch (result) {
    case VK_ERROR_OUT_OF_HOST_MEMORY: return "out of memory";
    case VK_ERROR_OUT_OF_DEVICE_MEMORY: return "out of GPU memory";
    case VK_ERROR_INITIALIZATION_FAILED: return "the driver failed to start";
    case VK_ERROR_DEVICE_LOST: return "the GPU device was lost";
    case VK_ERROR_LAYER_NOT_PRESENT: return "the validation layer is not installed";
    case VK_ERROR_EXTENSION_NOT_PRESENT: return "the driver lacks a required extension";
    case VK_ERROR_INCOMPATIBLE_DRIVER: return "no Vulkan driver is installed";
    case VK_ERROR_SURFACE_LOST_KHR: return "the window surface was lost";
    default: return fmt::format("Vulkan error {}", static_cast<int>(result));
    }
}

} // namespace

void check(VkResult result, std::string_view action) {
    if (result < VK_SUCCESS) throw Failure(fmt::format("could not {}: {}", action, describe(result)));
}

} // namespace corvane::gpu
