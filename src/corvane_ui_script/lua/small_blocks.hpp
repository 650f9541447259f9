#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvane::ui_script {

/// Blocks of up to `largest` bytes for one Lua state, in sizes a multiple of 16, carved from large slabs and kept on
/// a free list per size. A snapshot makes and drops some hundred thousand small tables and strings each frame, which
/// the general allocator handles several times slower. Slabs go back only when the pool dies with its state.
///
/// Each block has a byte of its own beside it, in a table at the head of its slab rather than in the block, and the
/// free lists are lists of addresses: a collection frees thousands of blocks that nothing has touched for a frame,
/// and neither freeing nor reusing one reads it.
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
        std::vector<void*>& free = free_[index];
        if (free.empty()) return take_new(index);
        void* block = free.back();
        free.pop_back();
        return block;
    }
    /// Gives back a block that `take(size)` returned.
    void give_back(void* block, std::size_t size) {
        std::vector<void*>& free = free_[size_class(size)];
        if (free.size() < free.capacity()) {
            free.push_back(block);
        } else {
            give_back_growing(block, size);
        }
    }

    /// Whether `block` is one of the pool's, which its size does not tell once a large block that could not move when
    /// it shrank stayed where it was.
    bool owns(const void* block) const {
        const auto slab = reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(slab_bytes - 1);
        const std::byte* seen = slab_at_[(slab / slab_bytes) % slab_at_.size()];
        if (seen == reinterpret_cast<const std::byte*>(slab)) return true;
        return seen != nullptr && search_slabs(reinterpret_cast<const std::byte*>(slab));
    }
    /// The byte that the caller keeps for a block of the pool.
    static unsigned char& note_of(void* block) {
        const auto address = reinterpret_cast<std::uintptr_t>(block);
        auto* slab = reinterpret_cast<unsigned char*>(address & ~std::uintptr_t(slab_bytes - 1));
        return slab[(address & (slab_bytes - 1)) / granule];
    }

private:
    static constexpr std::size_t granule = 16;
    static constexpr std::size_t class_count = largest / granule;
    static constexpr std::size_t slab_bytes = 256 * 1024;
    /// The head of a slab: a byte for each granule of it.
    static constexpr std::size_t notes_bytes = slab_bytes / granule;

    struct SlabDeleter {
        void operator()(std::byte* slab) const;
    };

    static std::size_t size_class(std::size_t size) { return (size - 1) / granule; }
    void* take_new(std::size_t index);
    void give_back_growing(void* block, std::size_t size);
    bool search_slabs(const std::byte* slab) const;
    bool carve();

    std::array<std::vector<void*>, class_count> free_{};
    /// Freed blocks that found no room in their list when it could not grow, each holding the next.
    std::array<void*, class_count> spilled_{};
    std::vector<std::unique_ptr<std::byte, SlabDeleter>> slabs_; ///< In order of address.
    /// The slab first made at each place of a table by address, so that most blocks find theirs at once. A place that
    /// holds none has no slab; one that holds another may still have one, which only `slabs_` tells.
    std::array<const std::byte*, 1024> slab_at_{};
    std::byte* unused_ = nullptr; ///< The rest of the newest slab, not yet handed out.
    std::size_t unused_bytes_ = 0;
};

} // namespace corvane::ui_script
