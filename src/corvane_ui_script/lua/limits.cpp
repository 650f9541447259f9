#include "corvane_ui_script/lua/limits.hpp"

#include <cstdlib>

namespace corvane::ui_script {
namespace {

/// The owner is noted in one byte after the block, where it costs no alignment padding.
unsigned char& owner_tag(void* block, std::size_t size) { return static_cast<unsigned char*>(block)[size]; }

} // namespace

void* MemoryMeter::reallocate(void* block, std::size_t old_size, std::size_t new_size) {
    // For a new block Lua passes a type tag in place of the old size.
    if (!block) old_size = 0;
    const MemoryOwner old_owner = block ? static_cast<MemoryOwner>(owner_tag(block, old_size)) : owner_;
    const std::size_t other_script_bytes = script_bytes_ - (old_owner == MemoryOwner::Script ? old_size : 0);
    if (new_size == 0) {
        std::free(block);
        script_bytes_ = other_script_bytes;
        return nullptr;
    }

    const MemoryOwner new_owner = new_size > old_size ? owner_ : old_owner;
    const std::size_t charge = new_owner == MemoryOwner::Script ? new_size : 0;
    if (charge > script_memory_limit - other_script_bytes) return nullptr;
    void* resized = std::realloc(block, new_size + 1);
    if (!resized) return nullptr;
    owner_tag(resized, new_size) = static_cast<unsigned char>(new_owner);
    script_bytes_ = other_script_bytes + charge;
    return resized;
}

} // namespace corvane::ui_script
