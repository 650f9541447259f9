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
    // For a new block Lua passes a type tag in place of the old size.
    if (!block) old_size = 0;
    const unsigned char old_tag = block ? tag_of(block, old_size) : 0;
    const MemoryOwner old_owner = block ? (old_tag & script_bit ? MemoryOwner::Script : MemoryOwner::Host) : owner_;
    bool small = (old_tag & small_bit) != 0;
    const std::size_t other_script_bytes = script_bytes_ - (old_owner == MemoryOwner::Script ? old_size : 0);
    if (new_size == 0) {
        if (block) release(block, old_size, small);
        script_bytes_ = other_script_bytes;
        return nullptr;
    }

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
