#include "corvane_document/types/path.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace corvane::document {
namespace {

using enum PathMorphError::Kind;

bool is_finite_node(const PathNode& node) {
    return is_finite(node.position) && (!node.in_handle || is_finite(*node.in_handle)) &&
           (!node.out_handle || is_finite(*node.out_handle));
}

bool have_same_handles(const PathNode& first, const PathNode& second) {
    return first.in_handle.has_value() == second.in_handle.has_value() &&
           first.out_handle.has_value() == second.out_handle.has_value();
}

Result<void, PathMorphError> check_subpaths(const PathSubpath& earlier, const PathSubpath& later, std::size_t subpath) {
    if (earlier.closed != later.closed) return fail(PathMorphError{.kind = ClosureMismatch, .subpath = subpath});
    if (earlier.nodes.size() != later.nodes.size()) {
        return fail(PathMorphError{.kind = NodeCountMismatch,
                                   .subpath = subpath,
                                   .earlier_count = earlier.nodes.size(),
                                   .later_count = later.nodes.size()});
    }
    for (std::size_t node = 0; node < earlier.nodes.size(); ++node) {
        if (!have_same_handles(earlier.nodes[node], later.nodes[node]))
            return fail(PathMorphError{.kind = HandlePresenceMismatch, .subpath = subpath, .node = node});
    }
    return {};
}

} // namespace

bool is_finite(const PathGeometry& path) {
    return std::ranges::all_of(
        path.subpaths, [](const PathSubpath& subpath) { return std::ranges::all_of(subpath.nodes, is_finite_node); });
}

std::string describe(const PathMorphError& error) {
    switch (error.kind) {
    case NonFinitePath: return "path morph geometry must be finite";
    case SubpathCountMismatch:
        return fmt::format("path morph requires equal subpath counts ({} != {})", error.earlier_count,
                           error.later_count);
    case ClosureMismatch:
        return fmt::format("path morph subpath {} must be open or closed in both keyframes", error.subpath);
    case NodeCountMismatch:
        return fmt::format("path morph subpath {} requires equal node counts ({} != {})", error.subpath,
                           error.earlier_count, error.later_count);
    case HandlePresenceMismatch:
        return fmt::format("path morph node {} in subpath {} must preserve handle presence", error.node, error.subpath);
    }
    std::unreachable();
}

Result<void, PathMorphError> check_path_morph_compatibility(const PathGeometry& earlier, const PathGeometry& later) {
    if (!is_finite(earlier) || !is_finite(later)) return fail(PathMorphError{NonFinitePath});
    if (earlier.subpaths.size() != later.subpaths.size()) {
        return fail(PathMorphError{.kind = SubpathCountMismatch,
                                   .earlier_count = earlier.subpaths.size(),
                                   .later_count = later.subpaths.size()});
    }
    for (std::size_t index = 0; index < earlier.subpaths.size(); ++index)
        CORVANE_TRY(check_subpaths(earlier.subpaths[index], later.subpaths[index], index));
    return {};
}

} // namespace corvane::document
