#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace corvane::ui_script {

/// Blocks of up to `largest` bytes for one Lua state, in sizes a multiple of 16, carved from large slabs and kept on
/// a free list per size. A snapshot makes and drops some hundred thousand small tables and strings each frame, which
/// the general allocator handles several times slower. Slabs go back only when the pool dies with its state.
class SmallBlocks {
public:
    static constexpr std::size_t largest = 512;

    SmallBlocks() = default;
    SmallBlocks(const SmallBlocks&) = delete;
    SmallBlocks& operator=(const SmallBlocks&) = delete;

    static bool holds(std::size_t size) { return size - 1 < largest; }
    /// Two sizes that share a block size: a block of one serves the other as it is.
    static bool same_block(std::size_t a, std::size_t b) { return size_class(a) == size_class(b); }

    /// A block of at least `size` bytes, `holds(size)`; null when memory runs out.
    void* take(std::size_t size) {
        const std::size_t index = size_class(size);
        FreeBlock* block = free_[index];
        if (!block) return take_new(index);
        free_[index] = block->next;
        return block;
    }
    /// Gives back a block that `take(size)` returned.
    void give_back(void* block, std::size_t size) {
        const std::size_t index = size_class(size);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = free_[index];
        free_[index] = freed;
    }

private:
    static constexpr std::size_t granule = 16;
    static constexpr std::size_t class_count = largest / granule;
    static constexpr std::size_t slab_bytes = 256 * 1024;

    struct FreeBlock {
        FreeBlock* next;
    };
    struct SlabDeleter {
        void operator()(std::byte* slab) const;
    };

    static std::size_t size_class(std::size_t size) { return (size - 1) / granule; }
    void* take_new(std::size_t index);
    bool carve();

    std::array<FreeBlock*, class_count> free_{};
    std::vector<std::unique_ptr<std::byte, SlabDeleter>> slabs_;
    std::byte* unused_ = nullptr; ///< The rest of the newest slab, not yet handed out.
    std::size_t unused_bytes_ = 0;
};

} // namespace corvane::ui_script
