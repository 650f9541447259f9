#include "corvane_ui_script/lua/small_blocks.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>

namespace corvane::ui_script {

void SmallBlocks::SlabDeleter::operator()(std::byte* slab) const { std::free(slab); }

bool SmallBlocks::search_slabs(const std::byte* slab) const {
    const auto found = std::ranges::lower_bound(slabs_, slab, std::less<>{},
                                                [](const auto& owned) -> const std::byte* { return owned.get(); });
    return found != slabs_.end() && found->get() == slab;
}

void* SmallBlocks::take_new(std::size_t index) {
    if (void* spilled = spilled_[index]) {
        spilled_[index] = *static_cast<void**>(spilled);
        return spilled;
    }
    const std::size_t block_bytes = (index + 1) * granule;
    if (unused_bytes_ < block_bytes && !carve()) return nullptr;
    void* block = unused_;
    unused_ += block_bytes;
    unused_bytes_ -= block_bytes;
    return block;
}

void SmallBlocks::give_back_growing(void* block, std::size_t size) {
    const std::size_t index = size_class(size);
    try {
        free_[index].push_back(block);
    } catch (const std::bad_alloc&) {
        // Giving back cannot fail, so the block keeps the list going itself.
        *static_cast<void**>(block) = spilled_[index];
        spilled_[index] = block;
    }
}

bool SmallBlocks::carve() {
    // What is left of the slab serves the smaller size that fits it.
    if (unused_bytes_ >= granule) give_back(unused_, unused_bytes_);
    unused_ = nullptr;
    unused_bytes_ = 0;
    // Aligned to its size, so that a block finds its slab's head from its own address.
    std::unique_ptr<std::byte, SlabDeleter> slab(static_cast<std::byte*>(std::aligned_alloc(slab_bytes, slab_bytes)));
    if (!slab) return false;
    std::byte* made = slab.get();
    try {
        slabs_.reserve(slabs_.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto place = std::ranges::lower_bound(slabs_, made, std::less<>{},
                                                [](const auto& owned) -> const std::byte* { return owned.get(); });
    slabs_.insert(place, std::move(slab));
    const std::byte*& seen = slab_at_[(reinterpret_cast<std::uintptr_t>(made) / slab_bytes) % slab_at_.size()];
    if (!seen) seen = made;
    // The head holds the notes of the blocks.
    unused_ = made + notes_bytes;
    unused_bytes_ = slab_bytes - notes_bytes;
    return true;
}

} // namespace corvane::ui_script
