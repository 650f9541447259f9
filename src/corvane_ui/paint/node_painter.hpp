#pragma once

#include "corvane_ui/paint/paint_tree.hpp"

// The inside of `paint_tree_measured`.

namespace corvane::ui {

/// Shapes that are drawn later than the node that made them.
struct DeferredShapes {
    /// Each waits until the nodes before `subtree_end` are painted. The innermost is last.
    struct AfterSubtree {
        std::size_t subtree_end;
        ShapePrimitive shape;
    };
    std::vector<AfterSubtree> after_subtree;
    /// Each waits until the nodes of its plane are painted: those of the raised node that holds it, or of the base.
    std::vector<ShapePrimitive> after_plane;
};

/// A shape without the clip and opacity that the painter supplies.
struct Figure {
    ShapeKind shape;
    UiRect rect;
    Rgba fill = transparent;
    std::optional<Border> border;
    std::optional<Shadow> shadow;
};

inline shape::RoundedBox rounded(float radius) { return {CornerRadii::all(radius)}; }

inline UiRect circle(UiVec2 center, float radius) { return UiRect::from_center_size(center, {2 * radius, 2 * radius}); }

/// Draws for one node. Copies with another clip or opacity draw into the same list.
struct NodePainter {
    DrawList& list;
    DeferredShapes& deferred;
    const UiPaintTheme& theme;
    const TextMeasurer& measurer;
    const LayoutNode& node;
    const WidgetState& state;
    /// The node's own, or its nearest ancestor's.
    std::optional<Rgba> foreground;
    UiRect clip;
    float opacity = 1;

    NodePainter clipped_to(UiRect area) const;
    NodePainter faded(float factor) const;
    /// Faded when `enabled` is false.
    NodePainter dimmed_unless(bool enabled) const;

    void draw(const Figure& figure) const;
    void line(UiVec2 from, UiVec2 to, float width, Rgba color) const;
    void polyline(std::span<const UiVec2> points, float width, Rgba color) const;
    /// Draws over every node of the current plane, but under any node raised above it.
    void line_on_top(UiVec2 from, UiVec2 to, float width, Rgba color) const;
    void text(std::string_view text, UiTextStyle style, UiRect rect) const;
    /// In the node's own text style and content colour.
    void text(std::string_view text, UiRect rect) const { this->text(text, text_style(), rect); }
    /// The rounded box of a button, text field, tile or curve editor.
    void body(Rgba fill, std::optional<Border> border) const;
    /// The ring of a widget that the keyboard focused, over whatever the widget drew and whatever its own border.
    void focus_ring() const;

    UiTextStyle text_style(std::optional<Rgba> color = std::nullopt) const;
    /// The node's background if it has one.
    Rgba background_or(Rgba fill) const { return node.style.background.value_or(fill); }
    Border plain_border() const { return {theme.border_color, theme.border_width}; }
    Border focus_border() const { return {theme.accent_color, theme.focus_border_width}; }
    std::optional<Border> border_if_focused() const;
    /// The focus border, else the node's own, else the theme's.
    Border control_border() const;
};

// structure_painting.cpp
void paint(const NodePainter& painter, const Scroll& scroll);
void paint(const NodePainter& painter, const VirtualList& list);
void paint(const NodePainter& painter, const Label& label);
void paint(const NodePainter& painter, const TreeConnector& connector);
void paint(const NodePainter& painter, const Separator& separator);
/// The background, border and shadow of a node that has no body of its own.
void paint_style_box(const NodePainter& painter);

// control_painting.cpp
void paint(const NodePainter& painter, const Button& button);
void paint(const NodePainter& painter, const Checkbox& checkbox);
void paint(const NodePainter& painter, const TextField& field);
void paint(const NodePainter& painter, const Slider& slider);

// ruler_painting.cpp
void paint(const NodePainter& painter, const TimelineRuler& ruler);

// lane_painting.cpp
void paint(const NodePainter& painter, const AnimationRangeBar& bar);
void paint(const NodePainter& painter, const KeyframeLane& lane);

// color_painting.cpp
void paint(const NodePainter& painter, const ColorPicker& picker);
void paint(const NodePainter& painter, const GradientEditor& editor);

// bezier_painting.cpp
void paint(const NodePainter& painter, const CubicBezierEditor& editor);

// preset_tile_painting.cpp
void paint(const NodePainter& painter, const AnimationPresetTile& tile);

} // namespace corvane::ui
