#pragma once

#include "corvane_base/result.hpp"

#include <cstddef>
#include <string_view>
#include <unordered_set>

namespace corvane::ui_script {

inline constexpr std::size_t max_view_nodes = 4096;
/// A root is at depth 0.
inline constexpr int max_view_depth = 32;

/// Counts the view nodes, dock nodes and tree rows of one frame together.
class NodeCounter {
public:
    /// Counts one node; fails when it lies too deep or is one too many. `tree` is "UI tree" or "dock tree".
    Result<> count(int depth, std::string_view tree);
    /// The same while decoding, where it keeps a table that contains itself from being followed for ever.
    void count_or_reject(int depth, std::string_view tree);

private:
    std::size_t count_ = 0;
};

/// What one validation pass has seen so far. It refers to the ids of the trees that it was shown.
struct ValidationPass {
    std::unordered_set<std::string_view> ids;
    NodeCounter nodes;
    bool canvas_mounted = false;

    /// Fails on an empty or repeated id.
    Result<> register_ui_id(std::string_view id);
};

} // namespace corvane::ui_script
