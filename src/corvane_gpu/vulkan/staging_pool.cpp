#include "corvane_gpu/vulkan/staging_pool.hpp"

#include <algorithm>

namespace corvane::gpu {
namespace {

constexpr std::size_t smallest_block = std::size_t{4} << 20;
constexpr std::size_t idle_bytes_kept = std::size_t{64} << 20;
// A multiple of every texel size, as image copies demand of their offset.
constexpr std::size_t slice_alignment = 16;

} // namespace

StagingPool::StagingPool(std::shared_ptr<const Context> context, MemoryKind kind)
    : context_(std::move(context)), kind_(kind) {}

StagingSlice StagingPool::take(std::size_t size, Recording& user) {
    const std::size_t padded = (size + slice_alignment - 1) / slice_alignment * slice_alignment;
    Block& block = block_with_room(padded);
    const BufferState& buffer = user.use(block.buffer);
    const std::size_t offset = std::exchange(block.taken, block.taken + padded);
    const StagingSlice slice{buffer.handle, offset, buffer.mapped + offset};
    release_surplus();
    return slice;
}

StagingPool::Block& StagingPool::block_with_room(std::size_t size) {
    for (Block& block : blocks_) {
        if (block.is_idle()) block.taken = 0;
        if (block.buffer.size() - block.taken >= size) return block;
    }
    const Buffer buffer(make_object<BufferState>(context_, "corvane.gpu.staging", [&](BufferState& state) {
        state.allocate(std::max(size, smallest_block),
                       VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT, kind_);
    }));
    usable(buffer);
    return blocks_.emplace_back(Block{buffer});
}

void StagingPool::release_surplus() {
    std::size_t idle_bytes = 0;
    std::erase_if(blocks_, [&](const Block& block) {
        if (!block.is_idle()) return false;
        idle_bytes += block.buffer.size();
        return idle_bytes > idle_bytes_kept;
    });
}

} // namespace corvane::gpu
