#include "corvane_base/numeric.hpp"
#include "corvane_ui/paint/node_painter.hpp"
#include "corvane_ui/text/line_fitting.hpp"

#include <numbers>

namespace corvane::ui {
namespace {

constexpr float connector_width = 1.25f;
constexpr float connector_max_indent = 9;
constexpr float connector_reach = 11;
constexpr float elbow_radius = 4;
constexpr int elbow_segments = 8;

void paint_box(const NodePainter& painter, Rgba default_fill) {
    const Style& style = painter.node.style;
    const ShapeKind outline = style.corner_radii ? ShapeKind(shape::RoundedBox{*style.corner_radii}) : shape::Box{};
    painter.draw({outline, painter.node.rect, painter.background_or(default_fill), style.border, style.shadow});
}

std::optional<UiRect> thumb_rect(const ScrollData& scroll, const ScrollIndicator& indicator) {
    const UiRect lane = scroll.viewport.inflated(-indicator.inset);
    const float travel = along(scroll.axis, lane.size());
    const float thickness = std::min(indicator.width, across(scroll.axis, lane.size()));
    if (scroll.max_offset <= f32_epsilon || travel <= f32_epsilon || thickness <= f32_epsilon) return std::nullopt;

    const float proportional = along(scroll.axis, scroll.viewport.size()) * travel / scroll.content_extent;
    const float length = std::min(std::max(proportional, indicator.min_thumb_length), travel);
    const float start = scroll.offset * (travel - length) / scroll.max_offset;
    const UiVec2 offset = oriented(scroll.axis, start, across(scroll.axis, lane.size()) - thickness);
    return UiRect::from_origin_size(lane.origin() + offset, oriented(scroll.axis, length, thickness));
}

void paint_scroller(const NodePainter& painter, const ScrollIndicator& indicator) {
    paint_style_box(painter);
    const ScrollData& scroll = *painter.node.scroll;
    const auto thumb = thumb_rect(scroll, indicator);
    if (!thumb) return;
    const ShapePrimitive capsule{.shape = shape::Capsule{},
                                 .rect = *thumb,
                                 .clip = scroll.viewport,
                                 .fill = indicator.color,
                                 .opacity = painter.opacity};
    painter.deferred.after_subtree.push_back({painter.node.subtree_end, capsule});
}

/// A quarter circle that turns a line going down from `start` to the right.
void paint_elbow(const NodePainter& painter, UiVec2 start, Rgba color) {
    const UiVec2 center{start.x + elbow_radius, start.y};
    for (int segment = 1; segment <= elbow_segments; ++segment) {
        const float turned = std::numbers::pi_v<float> / 2 * static_cast<float>(segment) / elbow_segments;
        const UiVec2 end = center + UiVec2{-std::cos(turned), std::sin(turned)} * elbow_radius;
        painter.line(start, end, connector_width, color);
        start = end;
    }
}

} // namespace

void paint_style_box(const NodePainter& painter) {
    const Style& style = painter.node.style;
    if (style.background || style.border || style.shadow) paint_box(painter, transparent);
}

void paint(const NodePainter& painter, const Scroll& scroll) { paint_scroller(painter, scroll.indicator); }

void paint(const NodePainter& painter, const VirtualList& list) { paint_scroller(painter, list.indicator); }

void paint(const NodePainter& painter, const Label& label) {
    paint_style_box(painter);
    // Layout sized the label as its text plus padding, so the text belongs inside the padding.
    const UiRect box = painter.node.rect.inset(painter.node.style.padding);
    painter.text(fitted_line(label.text, painter.text_style(), box.width(), painter.measurer), box);
}

void paint(const NodePainter& painter, const Separator&) { paint_box(painter, painter.theme.track_color); }

void paint(const NodePainter& painter, const TreeConnector& connector) {
    const UiRect rect = painter.node.rect;
    const Rgba color = painter.foreground.value_or(painter.theme.track_color);
    const float level_width = rect.width() / static_cast<float>(connector.guides.size() + 1);
    const auto level_x = [&](std::size_t level) {
        return rect.x0 + level_width * static_cast<float>(level) + std::min(level_width / 2, connector_max_indent);
    };

    for (std::size_t level = 0; level < connector.guides.size(); ++level) {
        if (!connector.guides[level]) continue;
        painter.line({level_x(level), rect.y0}, {level_x(level), rect.y1}, connector_width, color);
    }
    const float x = level_x(connector.guides.size());
    const float middle = rect.center().y;
    painter.line({x, rect.y0}, {x, connector.is_last ? middle - elbow_radius : rect.y1}, connector_width, color);
    paint_elbow(painter, {x, middle - elbow_radius}, color);
    painter.line({x + elbow_radius, middle}, {std::min(x + connector_reach, rect.x1), middle}, connector_width, color);
}

} // namespace corvane::ui
