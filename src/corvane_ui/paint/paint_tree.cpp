#include "corvane_ui/paint/paint_tree.hpp"

#include "corvane_ui/paint/node_painter.hpp"

namespace corvane::ui {
namespace {

struct Inherited {
    std::optional<Rgba> foreground;
    float opacity = 1;
};

std::vector<Inherited> inherit_appearance(const UiLayout& layout) {
    std::vector<Inherited> inherited;
    inherited.reserve(layout.nodes.size());
    for (const LayoutNode& node : layout.nodes) {
        const Inherited above = node.parent ? inherited[*node.parent] : Inherited{};
        inherited.push_back(
            {node.style.foreground ? node.style.foreground : above.foreground, above.opacity * node.style.opacity});
    }
    return inherited;
}

std::vector<std::size_t> back_to_front(const UiLayout& layout) {
    std::vector<std::size_t> order(layout.nodes.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[layout.nodes[index].paint_order] = index;
    return order;
}

/// Draws what was waiting for the nodes before `index`.
void finish_subtrees(DrawList& list, DeferredShapes& deferred, std::size_t index) {
    auto& waiting = deferred.after_subtree;
    for (; !waiting.empty() && waiting.back().subtree_end <= index; waiting.pop_back()) list.push(waiting.back().shape);
}

/// Draws everything still waiting: what waits for subtrees first, then what waits for the whole plane.
void finish_plane(DrawList& list, DeferredShapes& deferred) {
    finish_subtrees(list, deferred, std::numeric_limits<std::size_t>::max());
    for (const ShapePrimitive& shape : deferred.after_plane) list.push(shape);
    deferred.after_plane.clear();
}

void paint_node(const NodePainter& painter) {
    std::visit(
        [&](const auto& payload) {
            if constexpr (requires { paint(painter, payload); }) {
                paint(painter, payload);
            } else {
                paint_style_box(painter);
            }
        },
        painter.node.kind);
}

} // namespace

DrawList paint_tree_measured(const UiLayout& layout, const WidgetStates& states, const UiPaintTheme& theme,
                             const TextMeasurer& measurer) {
    const std::vector<Inherited> inherited = inherit_appearance(layout);
    DrawList list;
    list.primitives.reserve(layout.nodes.size());
    DeferredShapes deferred;
    for (const std::size_t index : back_to_front(layout)) {
        const LayoutNode& node = layout.nodes[index];
        // Planes are painted one after another and never returned to (see the layout's paint order), so what the
        // last one left waiting is drawn before a raised node starts the next.
        if (node.parent && node.style.absolute) {
            finish_plane(list, deferred);
            push_layer_break(list);
        }
        finish_subtrees(list, deferred, index);
        if (!node.visible_rect().has_area()) continue;
        const auto& [foreground, opacity] = inherited[index];
        const NodePainter painter{list,       deferred,  theme,  measurer, node, widget_state(states, node.id),
                                  foreground, node.clip, opacity};
        paint_node(painter);
        if (node.takes_input() && painter.state.focus_visible) painter.focus_ring();
    }
    finish_plane(list, deferred);
    return list;
}

DrawList paint_tree(const UiLayout& layout, const WidgetStates& states, const UiPaintTheme& theme) {
    return paint_tree_measured(layout, states, theme, BuiltInTextMeasurer{});
}

} // namespace corvane::ui
