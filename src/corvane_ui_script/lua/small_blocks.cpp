#include "corvane_ui_script/lua/small_blocks.hpp"

#include <cstdlib>
#include <new>

namespace corvane::ui_script {

void SmallBlocks::SlabDeleter::operator()(std::byte* slab) const { std::free(slab); }

void* SmallBlocks::take_new(std::size_t index) {
    const std::size_t block_bytes = (index + 1) * granule;
    if (unused_bytes_ < block_bytes && !carve()) return nullptr;
    void* block = unused_;
    unused_ += block_bytes;
    unused_bytes_ -= block_bytes;
    return block;
}

bool SmallBlocks::carve() {
    // What is left of the slab serves the smaller size that fits it.
    if (unused_bytes_ >= granule) give_back(unused_, unused_bytes_);
    unused_ = nullptr;
    unused_bytes_ = 0;
    std::unique_ptr<std::byte, SlabDeleter> slab(static_cast<std::byte*>(std::malloc(slab_bytes)));
    if (!slab) return false;
    try {
        slabs_.push_back(std::move(slab));
    } catch (const std::bad_alloc&) {
        return false;
    }
    unused_ = slabs_.back().get();
    unused_bytes_ = slab_bytes;
    return true;
}

} // namespace corvane::ui_script
