#pragma once

#include <cstddef>
#include <cstdint>

#include "corvane_ui_script/lua/small_blocks.hpp"
#include "corvane_ui_script/lua/state.hpp"

namespace corvane::ui_script {

/// The allocator of a Lua state. Every block remembers its owner, so that only the scripts' own memory counts against
/// their limit, however large the document shown to them is.
class MemoryMeter {
public:
    /// Lua's allocator contract: a `new_size` of zero frees, and null is returned on failure.
    void* reallocate(void* block, std::size_t old_size, std::size_t new_size);
    void charge_to(MemoryOwner owner) { owner_ = owner; }
    MemoryOwner owner() const { return owner_; }
    std::size_t script_bytes() const { return script_bytes_; }

private:
    /// `small` tells where `block` came from on the way in, and where the result did on the way out.
    void* resize(void* block, std::size_t old_size, std::size_t new_size, bool& small);
    void release(void* block, std::size_t size, bool small);
    /// Whether a block of `size` bytes that Lua holds came from the pool of small blocks.
    bool is_small(void* block, std::size_t size) const { return SmallBlocks::holds(size) && small_.owns(block); }

    SmallBlocks small_;
    MemoryOwner owner_ = MemoryOwner::Script;
    std::size_t script_bytes_ = 0;
};

/// Counts the instructions of one call, a hook interval at a time.
class InstructionBudget {
public:
    static constexpr int hook_interval = 10'000;
    static constexpr const char* exceeded_message = "Lua UI exceeded its per-call instruction budget";

    void reset() { counted_ = 0; }
    void count_interval() { counted_ += hook_interval; }
    bool is_exceeded() const { return counted_ > script_instruction_budget; }

private:
    std::uint64_t counted_ = 0;
};

} // namespace corvane::ui_script
