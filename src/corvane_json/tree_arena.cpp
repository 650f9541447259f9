#include "corvane_json/tree_arena.hpp"

#include <algorithm>

namespace corvane::json {
namespace {

// Blocks double from the first size up to the last, so a small text takes one small block and a large one a few
// dozen, wasting at most one block's tail each.
constexpr std::size_t first_block_bytes = std::size_t{16} << 10;
constexpr std::size_t largest_block_bytes = std::size_t{16} << 20;
constexpr std::size_t doublings = 10;

std::size_t aligned(std::size_t offset, std::size_t alignment) { return (offset + alignment - 1) & ~(alignment - 1); }

} // namespace

void* TreeArena::allocate(std::size_t bytes, std::size_t alignment) {
    if (current_ < blocks_.size() && aligned(used_, alignment) + bytes > blocks_[current_].size) {
        ++current_;
        used_ = 0;
    }
    if (current_ < blocks_.size() && bytes > blocks_[current_].size) blocks_.resize(current_);
    if (current_ == blocks_.size()) {
        const std::size_t grown = first_block_bytes << std::min(blocks_.size(), doublings);
        const std::size_t size = std::max(std::min(grown, largest_block_bytes), bytes);
        // `new` aligns a block for any fundamental type, which every value of a tree is.
        blocks_.push_back({std::make_unique_for_overwrite<std::byte[]>(size), size});
        used_ = 0;
    }
    const std::size_t start = aligned(used_, alignment);
    handed_out_ += start + bytes - used_;
    used_ = start + bytes;
    return blocks_[current_].bytes.get() + start;
}

void TreeArena::rewind(const Mark& mark) {
    current_ = mark.block;
    used_ = mark.used;
    handed_out_ = mark.handed_out;
}

} // namespace corvane::json
