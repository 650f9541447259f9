#include "corvane_gpu/device.hpp"
#include "corvane_gpu/vulkan/conversions.hpp"
#include "corvane_gpu/vulkan/queue.hpp"

#include <algorithm>
#include <cstring>

namespace corvane::gpu {
namespace {

/// A `TextureRegion` known to lie inside its texture.
struct TexelBox {
    VkImageSubresourceLayers subresource;
    VkOffset3D offset;
    VkExtent3D extent;
    std::size_t row_bytes;

    std::size_t byte_count() const { return row_bytes * extent.height; }
    VkBufferImageCopy packed_in(const StagingSlice& slice) const {
        return {.bufferOffset = slice.offset,
                .imageSubresource = subresource,
                .imageOffset = offset,
                .imageExtent = extent};
    }
};

TexelBox locate(const TextureState& texture, const TextureRegion& region) {
    require(region.mip_level < texture.mip_levels && region.layer < texture.layers,
            "a region's mip level and layer must exist");
    const Extent level{std::max(texture.size.width >> region.mip_level, 1u),
                       std::max(texture.size.height >> region.mip_level, 1u)};
    require(region.x < level.width && region.y < level.height, "a region must start inside its texture");
    const Extent room{level.width - region.x, level.height - region.y};
    const Extent size = region.size.value_or(room);
    require(size.width > 0 && size.height > 0, "a region must not be empty");
    require(size.width <= room.width && size.height <= room.height, "a region must end inside its texture");
    return {.subresource = {aspect_of(texture.format), region.mip_level, region.layer, 1},
            .offset = {static_cast<std::int32_t>(region.x), static_cast<std::int32_t>(region.y), 0},
            .extent = {size.width, size.height, 1},
            .row_bytes = size.width * bytes_per_texel(texture.format)};
}

} // namespace

void Device::write_texture(const Texture& texture, std::span<const std::byte> texels, const TextureRegion& region,
                           std::size_t bytes_per_row) const {
    if (region.size && (region.size->width == 0 || region.size->height == 0)) return;
    const auto written = failure_as_value([&] {
        const TexelBox box = locate(usable(texture), region);
        const std::size_t stride = bytes_per_row == 0 ? box.row_bytes : bytes_per_row;
        require(texels.size() >= stride * (box.extent.height - 1) + box.row_bytes,
                "a write must supply every texel of its region");

        const StagingSlice slice = state()->stage_upload(box.byte_count());
        for (std::size_t row = 0; row < box.extent.height; ++row) {
            std::memcpy(slice.bytes + row * box.row_bytes, texels.data() + row * stride, box.row_bytes);
        }
        Recording& transfers = state()->transfers();
        transfers.record([&](VkCommandBuffer commands) {
            const VkBufferImageCopy copy = box.packed_in(slice);
            full_barrier(commands);
            vkCmdCopyBufferToImage(commands, slice.buffer, transfers.use(texture).handle, VK_IMAGE_LAYOUT_GENERAL, 1,
                                   &copy);
        });
    });
    if (!written) state()->drop_write(written.error());
}

Result<std::vector<std::uint8_t>> Device::read_texture(const Texture& texture, const TextureRegion& region) const {
    return failure_as_value([&] {
        state()->throw_if_write_was_dropped();
        const TexelBox box = locate(usable(texture), region);
        const StagingSlice slice = state()->stage_readback(box.byte_count());
        Recording& transfers = state()->transfers();
        transfers.record([&](VkCommandBuffer commands) {
            const VkBufferImageCopy copy = box.packed_in(slice);
            full_barrier(commands);
            vkCmdCopyImageToBuffer(commands, transfers.use(texture).handle, VK_IMAGE_LAYOUT_GENERAL, slice.buffer, 1,
                                   &copy);
            full_barrier(commands);
        });
        state()->wait_idle();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(slice.bytes);
        return std::vector<std::uint8_t>(bytes, bytes + box.byte_count());
    });
}

void CommandEncoder::copy_texture(const Texture& source, const Texture& destination, const TextureRegion& from,
                                  const TextureRegion& to) {
    recording_->record([&](VkCommandBuffer commands) {
        const TextureState& read = recording_->use(source);
        const TextureState& written = recording_->use(destination);
        require(read.format == written.format, "a copy's textures must have one format");
        const TexelBox from_box = locate(read, from);
        TextureRegion sized_to = to;
        sized_to.size = Extent{from_box.extent.width, from_box.extent.height};
        const TexelBox to_box = locate(written, sized_to);

        const VkImageCopy copy{from_box.subresource, from_box.offset, to_box.subresource, to_box.offset, to_box.extent};
        full_barrier(commands);
        vkCmdCopyImage(commands, read.handle, VK_IMAGE_LAYOUT_GENERAL, written.handle, VK_IMAGE_LAYOUT_GENERAL, 1,
                       &copy);
    });
}

} // namespace corvane::gpu
