#include "corvane_ui_script/lua/limits.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace corvane::ui_script {
namespace {

// One byte after each block notes its owner and where it came from; it costs no alignment padding.
constexpr unsigned char script_bit = 1;
constexpr unsigned char small_bit = 2;

unsigned char& tag_of(void* block, std::size_t size) { return static_cast<unsigned char*>(block)[size]; }

} // namespace

void MemoryMeter::release(void* block, std::size_t size, bool small) {
    if (small) return small_.give_back(block, size + 1);
    std::free(block);
}

void* MemoryMeter::resize(void* block, std::size_t old_size, std::size_t new_size, bool& small) {
    const bool was_small = small;
    small = SmallBlocks::holds(new_size + 1);
    if (block && !was_small && !small) return std::realloc(block, new_size + 1);
    if (block && was_small && small && SmallBlocks::same_block(old_size + 1, new_size + 1)) return block;
    void* moved = small ? small_.take(new_size + 1) : std::malloc(new_size + 1);
    if (!moved) {
        // Lua counts on shrinking never failing, and the block it has is large enough.
        small = was_small;
        return block && new_size <= old_size ? block : nullptr;
    }
    if (block) {
        std::memcpy(moved, block, std::min(old_size, new_size));
        release(block, old_size, was_small);
    }
    return moved;
}

void* MemoryMeter::reallocate(void* block, std::size_t old_size, std::size_t new_size) {
    // A snapshot makes and drops its blocks by the ten thousand, which the two paths below serve without the rest.
    if (!block) {
        // For a new block Lua passes a type tag in place of the old size, and at times asks for no bytes at all.
        if (new_size == 0) return nullptr;
        const std::size_t charge = owner_ == MemoryOwner::Script ? new_size : 0;
        if (charge > script_memory_limit - script_bytes_) return nullptr;
        const bool small = SmallBlocks::holds(new_size + 1);
        void* made = small ? small_.take(new_size + 1) : std::malloc(new_size + 1);
        if (!made) return nullptr;
        tag_of(made, new_size) = static_cast<unsigned char>((charge != 0 ? script_bit : 0) | (small ? small_bit : 0));
        script_bytes_ += charge;
        return made;
    }
    if (new_size == 0) {
        const unsigned char tag = tag_of(block, old_size);
        if (tag & script_bit) script_bytes_ -= old_size;
        release(block, old_size, (tag & small_bit) != 0);
        return nullptr;
    }
    const unsigned char old_tag = tag_of(block, old_size);
    const MemoryOwner old_owner = old_tag & script_bit ? MemoryOwner::Script : MemoryOwner::Host;
    bool small = (old_tag & small_bit) != 0;
    const std::size_t other_script_bytes = script_bytes_ - (old_owner == MemoryOwner::Script ? old_size : 0);
    const MemoryOwner new_owner = new_size > old_size ? owner_ : old_owner;
    const std::size_t charge = new_owner == MemoryOwner::Script ? new_size : 0;
    if (charge > script_memory_limit - other_script_bytes) return nullptr;
    void* resized = resize(block, old_size, new_size, small);
    if (!resized) return nullptr;
    tag_of(resized, new_size) =
        static_cast<unsigned char>((new_owner == MemoryOwner::Script ? script_bit : 0) | (small ? small_bit : 0));
    script_bytes_ = other_script_bytes + charge;
    return resized;
}

} // namespace corvane::ui_script
