#pragma once

#include "corvane_gpu/vulkan/recording.hpp"

namespace corvane::gpu {

/// Mapped bytes for one copy between the processor and the device.
struct StagingSlice {
    VkBuffer buffer = VK_NULL_HANDLE;
    std::size_t offset = 0;
    std::byte* bytes = nullptr;
};

/// Hands out mapped memory from reused blocks, so that a steady frame allocates none.
class StagingPool {
public:
    StagingPool(std::shared_ptr<const Context> context, MemoryKind kind);

    /// The slice is not handed out again while `user` lives.
    StagingSlice take(std::size_t size, Recording& user);

private:
    struct Block {
        Buffer buffer;
        std::size_t taken = 0;

        /// Recordings keep what they use alive, so a block that only the pool holds is in no one's hands.
        bool is_idle() const { return buffer.state().use_count() == 1; }
    };

    Block& block_with_room(std::size_t size);
    void release_surplus();

    std::shared_ptr<const Context> context_;
    MemoryKind kind_;
    std::vector<Block> blocks_;
};

} // namespace corvane::gpu
