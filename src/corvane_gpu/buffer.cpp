#include "corvane_gpu/buffer.hpp"

#include "corvane_gpu/vulkan/queue.hpp"

#include <cstring>

namespace corvane::gpu {
namespace {

VkBufferUsageFlags to_vulkan(BufferUsage usage) {
    switch (usage) {
    case BufferUsage::Uniform: return VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
    case BufferUsage::Storage: return VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
    case BufferUsage::Vertex: return VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
    case BufferUsage::Index: return VK_BUFFER_USAGE_INDEX_BUFFER_BIT;
    }
    std::unreachable();
}

} // namespace

std::size_t Buffer::size() const { return state()->size; }

Buffer Device::create_buffer(const BufferDescription& description) const {
    const Buffer buffer(make_object<BufferState>(state()->context(), description.label, [&](BufferState& created) {
        created.allocate(description.size, to_vulkan(description.usage) | VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                         MemoryKind::Device);
    }));
    if (!buffer.state()->failure.empty()) return buffer;

    Recording& transfers = state()->transfers();
    transfers.record([&](VkCommandBuffer commands) {
        vkCmdFillBuffer(commands, transfers.use(buffer).handle, 0, VK_WHOLE_SIZE, 0);
    });
    return buffer;
}

void Device::write_buffer(const Buffer& buffer, std::span<const std::byte> bytes, std::size_t offset) const {
    if (bytes.empty()) return;
    const auto written = failure_as_value([&] {
        const std::size_t size = usable(buffer).size;
        require(offset <= size && bytes.size() <= size - offset, "a write must lie inside its buffer");
        const StagingSlice slice = state()->stage_upload(bytes.size());
        std::memcpy(slice.bytes, bytes.data(), bytes.size());

        Recording& transfers = state()->transfers();
        transfers.record([&](VkCommandBuffer commands) {
            const VkBufferCopy copy{.srcOffset = slice.offset, .dstOffset = offset, .size = bytes.size()};
            full_barrier(commands);
            vkCmdCopyBuffer(commands, slice.buffer, transfers.use(buffer).handle, 1, &copy);
        });
    });
    if (!written) state()->drop_write(written.error());
}

} // namespace corvane::gpu
