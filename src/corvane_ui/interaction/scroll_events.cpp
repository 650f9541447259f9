#include "corvane_base/numeric.hpp"
#include "corvane_ui/interaction/frame_interaction.hpp"
#include "corvane_ui/interaction/hit_test.hpp"

namespace corvane::ui {
namespace {

/// The topmost widget or scroll container at `point`.
std::optional<std::size_t> scroll_target(const UiLayout& layout, UiVec2 point) {
    std::optional<std::size_t> top;
    for (std::size_t index = 0; index < layout.nodes.size(); ++index) {
        const LayoutNode& node = layout.nodes[index];
        if (!(node.takes_input() || node.scroll) || !node.visible_rect().contains(point)) continue;
        if (!top || node.paint_order > layout.nodes[*top].paint_order) top = index;
    }
    return top;
}

/// Scrolls as far as the container can go, and returns the part of `delta` that this used.
UiVec2 scroll_container(FrameInteraction& frame, const LayoutNode& node, UiVec2 delta) {
    const ScrollData& scroll = *node.scroll;
    float& offset = frame.state.memory.scroll_offset_memory(node.id);
    const float wanted = offset - along(scroll.axis, delta);
    const float reached = std::clamp(wanted, 0.0f, scroll.max_offset);
    if (std::abs(reached - offset) <= f32_epsilon) return {};

    // Rounding must not leave a crumb of a delta that was used in full.
    const UiVec2 used = oriented(scroll.axis, reached == wanted ? along(scroll.axis, delta) : offset - reached, 0);
    offset = reached;
    frame.output.scrolled = true;
    frame.state_of(node).scroll_delta += used;
    return used;
}

/// The innermost container takes what it can and hands the rest outwards; the widget under the pointer comes last.
void scroll_by(FrameInteraction& frame, UiVec2 delta) {
    if (!delta.is_finite() || !frame.state.pointer) return;
    const UiVec2 pointer = *frame.state.pointer;
    for (auto index = scroll_target(frame.layout, pointer); index; index = frame.layout.nodes[*index].parent) {
        const LayoutNode& node = frame.layout.nodes[*index];
        if (node.scroll && node.scroll->viewport.contains(pointer)) delta -= scroll_container(frame, node, delta);
    }
    if (const auto target = hit_test(frame.layout, pointer)) frame.output.states[*target].scroll_delta += delta;
}

} // namespace

void handle_event(FrameInteraction& frame, const input::Scroll& event) { scroll_by(frame, event.delta); }

void handle_event(FrameInteraction& frame, const input::ScrollLines& event) { scroll_by(frame, event.delta); }

} // namespace corvane::ui
