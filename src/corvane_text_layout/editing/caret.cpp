#include "corvane_text_layout/editing/caret.hpp"

#include <algorithm>
#include <optional>

namespace corvane::text_layout {
namespace {

enum class Side : bool { Left, Right };

/// The clusters that a caret can stand beside: all but the line break.
std::span<const GlyphCluster> editable_clusters(const TextLayout& layout, const TextLine& line) {
    auto clusters = layout.clusters_of(line);
    if (!clusters.empty() && clusters.front().is_line_break) clusters = clusters.subspan(1);
    if (!clusters.empty() && clusters.back().is_line_break) clusters = clusters.first(clusters.size() - 1);
    return clusters;
}

TextPosition position_at_edge(const GlyphCluster& cluster, Side side) {
    const bool is_leading_edge = (side == Side::Left) != cluster.right_to_left;
    if (is_leading_edge) return {cluster.text_start, Affinity::Downstream};
    return {cluster.text_end, Affinity::Upstream};
}

/// How many of a line's clusters lie to the left of the caret.
std::size_t gap_index(std::span<const GlyphCluster> clusters, const TextLine& line, TextPosition position) {
    const bool follows_text = position.offset >= line.text_end ||
                              (position.affinity == Affinity::Upstream && position.offset > line.text_start);
    const std::size_t byte = follows_text ? std::min(position.offset, line.text_end) - 1 : position.offset;
    const auto neighbour = std::ranges::find_if(
        clusters, [&](const GlyphCluster& cluster) { return cluster.text_start <= byte && byte < cluster.text_end; });
    if (neighbour == clusters.end()) return 0;
    const bool is_on_its_right = follows_text != neighbour->right_to_left;
    return static_cast<std::size_t>(neighbour - clusters.begin()) + (is_on_its_right ? 1 : 0);
}

/// The position beyond the cluster on one side of a gap; none at the edge of the line.
std::optional<TextPosition> cross_cluster(std::span<const GlyphCluster> clusters, std::size_t gap, Side side) {
    if (gap == (side == Side::Left ? 0 : clusters.size())) return std::nullopt;
    return position_at_edge(clusters[side == Side::Left ? gap - 1 : gap], side);
}

/// Comes into a line from its start or its end. A wrap is no character, so crossing one also crosses a cluster.
TextPosition enter_line(const TextLayout& layout, const TextLine& line, bool from_start, bool across_wrap) {
    const auto clusters = editable_clusters(layout, line);
    if (clusters.empty()) return line_start_position(line);
    const Side entrance = from_start != line.right_to_left ? Side::Left : Side::Right;
    const Side far_side = entrance == Side::Left ? Side::Right : Side::Left;
    const GlyphCluster& outermost = entrance == Side::Left ? clusters.front() : clusters.back();
    return position_at_edge(outermost, across_wrap ? far_side : entrance);
}

TextPosition step(const TextLayout& layout, TextPosition position, Side side) {
    const std::size_t index = line_index_of(layout, position);
    const TextLine& line = layout.lines[index];
    const auto clusters = editable_clusters(layout, line);
    if (const auto crossed = cross_cluster(clusters, gap_index(clusters, line, position), side)) return *crossed;

    const bool is_forwards = (side == Side::Right) != line.right_to_left;
    if (index == (is_forwards ? layout.lines.size() - 1 : 0)) return position;
    const TextLine& neighbour = layout.lines[is_forwards ? index + 1 : index - 1];
    return enter_line(layout, neighbour, is_forwards, is_forwards ? line.is_wrapped : neighbour.is_wrapped);
}

} // namespace

std::size_t line_index_of(const TextLayout& layout, TextPosition position) {
    const auto next = std::ranges::upper_bound(layout.lines, position.offset, {}, &TextLine::text_start);
    const auto index = static_cast<std::size_t>(next - layout.lines.begin()) - 1;
    const bool is_at_wrap =
        index > 0 && layout.lines[index - 1].is_wrapped && layout.lines[index].text_start == position.offset;
    return is_at_wrap && position.affinity == Affinity::Upstream ? index - 1 : index;
}

Rect caret_rect(const TextLayout& layout, TextPosition position) {
    const TextLine& line = layout.lines[line_index_of(layout, position)];
    const auto clusters = editable_clusters(layout, line);
    float x = line.offset;
    if (!clusters.empty()) {
        const std::size_t gap = gap_index(clusters, line, position);
        x = gap < clusters.size() ? clusters[gap].x : clusters.back().x + clusters.back().advance;
    }
    return {x, line.top, x, line.bottom};
}

std::vector<Rect> range_rects(const TextLayout& layout, TextRange range) {
    std::vector<Rect> rects;
    for (const TextLine& line : layout.lines) {
        bool is_in_stretch = false;
        for (const GlyphCluster& cluster : editable_clusters(layout, line)) {
            const bool is_covered = !range.empty() && cluster.text_start < range.end && range.start < cluster.text_end;
            const Rect box = Rect::from_points({cluster.x, line.top}, {cluster.x + cluster.advance, line.bottom});
            if (is_covered && is_in_stretch) {
                rects.back() = rects.back().united(box);
            } else if (is_covered) {
                rects.push_back(box);
            }
            is_in_stretch = is_covered;
        }
    }
    return rects;
}

TextPosition position_at_point(const TextLayout& layout, Point point) {
    const auto line = std::ranges::upper_bound(layout.lines, point.y, {}, &TextLine::bottom);
    return position_in_line(layout, line == layout.lines.end() ? layout.lines.back() : *line, point.x);
}

TextPosition position_in_line(const TextLayout& layout, const TextLine& line, double x) {
    const auto clusters = editable_clusters(layout, line);
    if (clusters.empty()) return line_start_position(line);
    for (const GlyphCluster& cluster : clusters) {
        if (x < cluster.x + cluster.advance / 2) return position_at_edge(cluster, Side::Left);
        if (x < cluster.x + cluster.advance) return position_at_edge(cluster, Side::Right);
    }
    return position_at_edge(clusters.back(), Side::Right);
}

TextPosition position_to_the_left(const TextLayout& layout, TextPosition position) {
    return step(layout, position, Side::Left);
}

TextPosition position_to_the_right(const TextLayout& layout, TextPosition position) {
    return step(layout, position, Side::Right);
}

TextPosition line_start_position(const TextLine& line) { return {line.text_start, Affinity::Downstream}; }
TextPosition line_end_position(const TextLine& line) { return {line.text_end, Affinity::Upstream}; }

} // namespace corvane::text_layout
