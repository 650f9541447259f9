#pragma once

#include "corvane_ui/interaction/interaction_pass.hpp"
#include "corvane_ui/layout/ui_layout.hpp"

#include <gtest/gtest.h>

// Small trees and frames of input for the toolkit's tests.

namespace corvane::ui {

inline ViewNode node(ViewKind kind, std::vector<ViewNode> children = {}) {
    return {.kind = std::move(kind), .children = std::move(children)};
}

inline ViewNode named(std::string_view id, ViewNode view) {
    view.id = WidgetId::named(id);
    return view;
}

inline ViewNode sized(ViewNode view, float width, float height) {
    view.style.width = width;
    view.style.height = height;
    return view;
}

/// A tree whose root is an overlay, so that each child sits where its own absolute placement puts it.
inline ViewNode placed(ViewNode view, float x, float y) {
    view.style.absolute = AbsolutePlacement{.offset_x = x, .offset_y = y};
    return view;
}

inline UiLayout lay_out(const ViewNode& root, UiRect viewport = {0, 0, 400, 300},
                        const ScrollOffsetSource& offsets = zero_scroll_offset) {
    auto layout = layout_tree(root, viewport, BuiltInTextMeasurer{}, offsets);
    EXPECT_TRUE(layout) << (layout ? "" : layout.error().message());
    return layout ? std::move(*layout) : UiLayout{};
}

inline const LayoutNode& node_of(const UiLayout& layout, std::string_view id) {
    const LayoutNode* found = layout.find(WidgetId::named(id));
    if (!found) ADD_FAILURE() << "no node " << id;
    return found ? *found : layout.root();
}

inline InputEvent moved(float x, float y) { return input::PointerMoved{{x, y}}; }
inline InputEvent pressed_at(float x, float y) { return input::PointerButton{.position = {x, y}}; }
inline InputEvent released_at(float x, float y) {
    return input::PointerButton{.position = {x, y}, .state = PressState::Released};
}
inline InputEvent key(KeyKind kind, ModifierFlags modifiers = {}, std::string text = {}) {
    return input::Key{.key = {kind, std::move(text)}, .modifiers = modifiers};
}
inline InputEvent character(std::string text, ModifierFlags modifiers = {}) {
    return key(KeyKind::Character, modifiers, std::move(text));
}

inline constexpr ModifierFlags shift{.shift = true};
inline constexpr ModifierFlags command{.command = true};

/// The interaction state of a run, frame after frame.
struct Frames {
    UiInteractionState state;
    double time = 0;

    InteractionOutput run(const UiLayout& layout, std::vector<InputEvent> events = {}, ModifierFlags modifiers = {}) {
        time += 1.0 / 60;
        return interaction_pass(state, {std::move(events), time, modifiers}, layout, BuiltInTextMeasurer{});
    }
};

inline const WidgetState& state_of(const InteractionOutput& output, std::string_view id) {
    const WidgetState* found = output.states.find(WidgetId::named(id));
    if (!found) ADD_FAILURE() << "no state for " << id;
    return found ? *found : widget_state(output.states, {});
}

} // namespace corvane::ui
