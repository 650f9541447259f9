#include "corvane_gpu/vulkan/conversions.hpp"

#include <algorithm>
#include <array>

namespace corvane::gpu {
namespace {

struct FormatTraits {
    TextureFormat format;
    VkFormat vulkan;
    std::size_t bytes_per_texel;
    std::optional<TextureFormat> srgb_twin;
};

using enum TextureFormat;

constexpr std::array format_table{
    FormatTraits{R8Unorm, VK_FORMAT_R8_UNORM, 1, std::nullopt},
    FormatTraits{Rgba8Unorm, VK_FORMAT_R8G8B8A8_UNORM, 4, Rgba8UnormSrgb},
    FormatTraits{Rgba8UnormSrgb, VK_FORMAT_R8G8B8A8_SRGB, 4, Rgba8Unorm},
    FormatTraits{Bgra8Unorm, VK_FORMAT_B8G8R8A8_UNORM, 4, Bgra8UnormSrgb},
    FormatTraits{Bgra8UnormSrgb, VK_FORMAT_B8G8R8A8_SRGB, 4, Bgra8Unorm},
    FormatTraits{Rgba16Float, VK_FORMAT_R16G16B16A16_SFLOAT, 8, std::nullopt},
    FormatTraits{Rg16Float, VK_FORMAT_R16G16_SFLOAT, 4, std::nullopt},
    FormatTraits{Depth32Float, VK_FORMAT_D32_SFLOAT, 4, std::nullopt},
};

const FormatTraits& traits_of(TextureFormat format) {
    return *std::ranges::find(format_table, format, &FormatTraits::format);
}

} // namespace

std::size_t bytes_per_texel(TextureFormat format) { return traits_of(format).bytes_per_texel; }

VkFormat to_vulkan(TextureFormat format) { return traits_of(format).vulkan; }

std::optional<TextureFormat> srgb_twin(TextureFormat format) { return traits_of(format).srgb_twin; }

VkImageAspectFlags aspect_of(TextureFormat format) {
    return format == Depth32Float ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
}

VkCullModeFlags to_vulkan(CullMode mode) { return mode == CullMode::Back ? VK_CULL_MODE_BACK_BIT : VK_CULL_MODE_NONE; }

VkCompareOp to_vulkan(Comparison comparison) {
    switch (comparison) {
    case Comparison::Less: return VK_COMPARE_OP_LESS;
    case Comparison::LessOrEqual: return VK_COMPARE_OP_LESS_OR_EQUAL;
    case Comparison::Greater: return VK_COMPARE_OP_GREATER;
    case Comparison::GreaterOrEqual: return VK_COMPARE_OP_GREATER_OR_EQUAL;
    case Comparison::Always: return VK_COMPARE_OP_ALWAYS;
    }
    std::unreachable();
}

} // namespace corvane::gpu
