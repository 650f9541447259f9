#include "corvane_ui_script/lua/limits.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace corvane::ui_script {
namespace {

// Each block notes whether it is the scripts': a small block in its slab's head, a large one in a byte after it,
// which costs no alignment padding.
constexpr unsigned char script_note = 1;

unsigned char& note_of(void* block, std::size_t size, bool small) {
    return small ? SmallBlocks::note_of(block) : static_cast<unsigned char*>(block)[size];
}

} // namespace

void MemoryMeter::release(void* block, std::size_t size, bool small) {
    if (small) return small_.give_back(block, size);
    std::free(block);
}

void* MemoryMeter::resize(void* block, std::size_t old_size, std::size_t new_size, bool& small) {
    const bool was_small = small;
    small = SmallBlocks::holds(new_size);
    if (!was_small && !small) return std::realloc(block, new_size + 1);
    if (was_small && small && SmallBlocks::same_block(old_size, new_size)) return block;
    void* moved = small ? small_.take(new_size) : std::malloc(new_size + 1);
    if (!moved) {
        // Lua counts on shrinking never failing, and the block it has is large enough.
        small = was_small;
        return new_size <= old_size ? block : nullptr;
    }
    std::memcpy(moved, block, std::min(old_size, new_size));
    release(block, old_size, was_small);
    return moved;
}

void* MemoryMeter::reallocate(void* block, std::size_t old_size, std::size_t new_size) {
    // A snapshot makes and drops its blocks by the ten thousand, which the two paths below serve without the rest.
    if (!block) {
        // For a new block Lua passes a type tag in place of the old size, and at times asks for no bytes at all.
        if (new_size == 0) return nullptr;
        const bool script = owner_ == MemoryOwner::Script;
        if (script && new_size > script_memory_limit - script_bytes_) return nullptr;
        const bool small = SmallBlocks::holds(new_size);
        void* made = small ? small_.take(new_size) : std::malloc(new_size + 1);
        if (!made) return nullptr;
        note_of(made, new_size, small) = script ? script_note : 0;
        if (script) script_bytes_ += new_size;
        return made;
    }
    bool small = is_small(block, old_size);
    const bool was_script = (note_of(block, old_size, small) & script_note) != 0;
    if (new_size == 0) {
        if (was_script) script_bytes_ -= old_size;
        release(block, old_size, small);
        return nullptr;
    }

    const bool script = new_size > old_size ? owner_ == MemoryOwner::Script : was_script;
    const std::size_t other_script_bytes = script_bytes_ - (was_script ? old_size : 0);
    if (script && new_size > script_memory_limit - other_script_bytes) return nullptr;
    void* resized = resize(block, old_size, new_size, small);
    if (!resized) return nullptr;
    note_of(resized, new_size, small) = script ? script_note : 0;
    script_bytes_ = other_script_bytes + (script ? new_size : 0);
    return resized;
}

} // namespace corvane::ui_script
