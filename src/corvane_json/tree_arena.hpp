#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace corvane::json {

/// The storage of a parsed tree: blocks handed out in order, which can be given back to any earlier mark, so that a
/// part of a tree that is not kept costs nothing once it is dropped. Blocks given back are kept for what comes next.
class TreeArena {
public:
    struct Mark {
        std::size_t block = 0;
        std::size_t used = 0;
        std::size_t handed_out = 0;
    };

    void* allocate(std::size_t bytes, std::size_t alignment);
    Mark mark() const { return {current_, used_, handed_out_}; }
    /// Takes back all that was allocated since `mark`.
    void rewind(const Mark& mark);
    /// The bytes handed out and not taken back, padding included.
    std::size_t handed_out() const { return handed_out_; }

private:
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size = 0;
    };

    std::vector<Block> blocks_;
    /// The blocks before this one are full; it is the one being filled, if it exists.
    std::size_t current_ = 0;
    std::size_t used_ = 0;
    std::size_t handed_out_ = 0;
};

} // namespace corvane::json
