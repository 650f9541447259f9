#include "corvane_gpu/texture.hpp"

#include "corvane_gpu/vulkan/conversions.hpp"
#include "corvane_gpu/vulkan/queue.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <bit>

namespace corvane::gpu {
namespace {

void check_shape(const TextureDescription& description, std::uint32_t max_size) {
    const auto [width, height] = description.size;
    const std::uint32_t longest = std::max(width, height);
    if (width == 0 || height == 0 || longest > max_size) {
        throw Failure(fmt::format("a texture of {}x{} is outside the limits of 1 to {}", width, height, max_size));
    }
    require(description.mip_levels >= 1 && description.mip_levels <= static_cast<unsigned>(std::bit_width(longest)),
            "a texture's mip levels must end at 1x1 or before");
}

VkImageUsageFlags usage_of(const TextureDescription& description) {
    const VkImageUsageFlags drawn = description.format == TextureFormat::Depth32Float
                                        ? VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT
                                        : VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    const VkImageUsageFlags read = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
    return drawn | VK_IMAGE_USAGE_TRANSFER_DST_BIT | (description.samples == 1 ? read : 0);
}

void allocate_image(TextureState& texture, const TextureDescription& description) {
    // Naming the only two formats that views can have lets drivers keep the image compressed.
    const auto twin = srgb_twin(description.format);
    const std::array view_formats{to_vulkan(description.format), to_vulkan(twin.value_or(description.format))};
    const VkImageFormatListCreateInfo format_list{.sType = VK_STRUCTURE_TYPE_IMAGE_FORMAT_LIST_CREATE_INFO,
                                                  .viewFormatCount = count_of(view_formats),
                                                  .pViewFormats = view_formats.data()};
    const VkImageCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
                                 .pNext = twin ? &format_list : nullptr,
                                 .flags = twin ? VkImageCreateFlags{VK_IMAGE_CREATE_MUTABLE_FORMAT_BIT} : 0,
                                 .imageType = VK_IMAGE_TYPE_2D,
                                 .format = to_vulkan(description.format),
                                 .extent = {description.size.width, description.size.height, 1},
                                 .mipLevels = description.mip_levels,
                                 .arrayLayers = description.layers,
                                 .samples = static_cast<VkSampleCountFlagBits>(description.samples),
                                 .usage = usage_of(description)};
    check(vkCreateImage(texture.device(), &info, nullptr, &texture.handle), "create a texture");
    texture.apply_label(VK_OBJECT_TYPE_IMAGE, texture.handle);

    VkMemoryRequirements requirements{};
    vkGetImageMemoryRequirements(texture.device(), texture.handle, &requirements);
    texture.memory = texture.context->allocate(requirements, MemoryKind::Device);
    check(vkBindImageMemory(texture.device(), texture.handle, texture.memory, 0), "bind a texture's memory");
}

void clear_new_image(VkCommandBuffer commands, const TextureState& texture) {
    change_layout(commands, texture, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_GENERAL);
    const VkImageSubresourceRange range = texture.whole();
    const VkClearValue zero{};
    if (texture.format == TextureFormat::Depth32Float) {
        vkCmdClearDepthStencilImage(commands, texture.handle, VK_IMAGE_LAYOUT_GENERAL, &zero.depthStencil, 1, &range);
    } else {
        vkCmdClearColorImage(commands, texture.handle, VK_IMAGE_LAYOUT_GENERAL, &zero.color, 1, &range);
    }
}

void create_image_view(TextureViewState& view, std::optional<std::uint32_t> layer) {
    const TextureState& texture = usable(view.texture);
    require(view.format == texture.format || view.format == srgb_twin(texture.format),
            "a view must have its texture's format or the sRGB twin of it");
    require(layer.value_or(0) < texture.layers, "a view's layer must exist");

    VkImageSubresourceRange range = texture.whole();
    if (layer) {
        range.baseArrayLayer = *layer;
        range.layerCount = 1;
    }
    const VkImageViewCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                                     .image = texture.handle,
                                     .viewType =
                                         range.layerCount > 1 ? VK_IMAGE_VIEW_TYPE_2D_ARRAY : VK_IMAGE_VIEW_TYPE_2D,
                                     .format = to_vulkan(view.format),
                                     .subresourceRange = range};
    check(vkCreateImageView(view.device(), &info, nullptr, &view.handle), "create a texture view");
    view.apply_label(VK_OBJECT_TYPE_IMAGE_VIEW, view.handle);
}

} // namespace

Texture Device::create_texture(const TextureDescription& description) const {
    const Texture texture(make_object<TextureState>(state()->context(), description.label, [&](TextureState& created) {
        created.size = description.size;
        created.format = description.format;
        created.layers = description.layers;
        created.mip_levels = description.mip_levels;
        check_shape(description, max_texture_size());
        allocate_image(created, description);
    }));
    if (!texture.state()->failure.empty()) return texture;

    Recording& transfers = state()->transfers();
    transfers.record([&](VkCommandBuffer commands) { clear_new_image(commands, transfers.use(texture)); });
    return texture;
}

Extent Texture::size() const { return state()->size; }

TextureFormat Texture::format() const { return state()->format; }

TextureView Texture::view(const ViewDescription& description) const {
    return TextureView(make_object<TextureViewState>(state()->context, description.label, [&](TextureViewState& view) {
        view.texture = *this;
        view.format = description.format.value_or(format());
        create_image_view(view, description.layer);
    }));
}

Texture TextureView::texture() const { return state()->texture; }

Extent TextureView::size() const { return state()->texture.size(); }

} // namespace corvane::gpu
