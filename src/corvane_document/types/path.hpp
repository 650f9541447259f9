#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/types/values.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::document {

/// Handles are absolute control points: `in_handle` of the segment arriving, `out_handle` of the one leaving.
struct PathNode {
    Position position;
    std::optional<Position> in_handle, out_handle;
    bool operator==(const PathNode&) const = default;
};

struct PathSubpath {
    std::vector<PathNode> nodes;
    bool closed = false;

    bool has_segments() const { return nodes.size() >= 2; }
    bool operator==(const PathSubpath&) const = default;
};

struct PathGeometry {
    std::vector<PathSubpath> subpaths;
    bool operator==(const PathGeometry&) const = default;
};

bool is_finite(const PathGeometry& path);

/// Why one path cannot be interpolated into another.
struct PathMorphError {
    enum class Kind : std::uint8_t {
        NonFinitePath,
        SubpathCountMismatch,
        ClosureMismatch,
        NodeCountMismatch,
        HandlePresenceMismatch,
    };
    Kind kind = Kind::NonFinitePath;
    std::size_t subpath = 0, node = 0;
    std::size_t earlier_count = 0, later_count = 0;
    bool operator==(const PathMorphError&) const = default;
};
std::string describe(const PathMorphError& error);

Result<void, PathMorphError> check_path_morph_compatibility(const PathGeometry& earlier, const PathGeometry& later);

} // namespace corvane::document
