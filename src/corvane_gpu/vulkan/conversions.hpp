#pragma once

#include "corvane_gpu/pipeline.hpp"
#include "corvane_gpu/texture.hpp"

#include <vulkan/vulkan.h>

namespace corvane::gpu {

VkFormat to_vulkan(TextureFormat format);
VkCompareOp to_vulkan(Comparison comparison);
/// None or back faces; `SetByPass` counts as none.
VkCullModeFlags to_vulkan(CullMode mode);
VkImageAspectFlags aspect_of(TextureFormat format);
/// The format with the same bytes and the other transfer function, if there is one.
std::optional<TextureFormat> srgb_twin(TextureFormat format);

} // namespace corvane::gpu
