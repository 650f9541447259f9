#pragma once

#include "corvane_ui/geometry.hpp"
#include "corvane_ui/input/input_event.hpp"
#include "corvane_ui/rgba.hpp"
#include "corvane_ui/widgets/value_range.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace corvane::ui_script {
class TableWriter;
}

namespace corvane::editor {

enum class ResponseDropPlacement : std::uint8_t { Before, Inside, After };

/// What the interaction pass did to one widget, named by the script's id for it. The scripts see it as one event.
struct WidgetResponse {
    std::string id;
    bool clicked = false;
    bool double_clicked = false;
    /// F2 on the focused button: the name of what it stands for is to be edited.
    bool rename_requested = false;
    std::optional<bool> checked;
    ui::ModifierFlags modifiers;
    bool hovered = false;
    bool pressed = false;
    bool focus_lost = false;
    bool focused = false;
    /// The widget's laid-out rectangle.
    std::optional<ui::UiRect> bounds;
    std::optional<float> value;
    std::optional<ui::Rgba> color;
    std::optional<ui::UiVec2> point;
    std::optional<ui::ValueSpan> range;
    std::optional<std::string> text;
    bool changed = false;
    bool drag_started = false;
    ui::UiVec2 drag_delta;
    ui::UiVec2 scroll_delta;
    std::optional<float> zoom_factor;
    std::optional<ui::UiVec2> drag_position;
    std::optional<std::string> drop_target;
    std::optional<ResponseDropPlacement> drop_placement;
    bool committed = false;
    /// The script's name of the part, stop or handle concerned.
    std::optional<std::string> item;
    bool inserted = false;
    bool removed = false;
    /// The items of a virtual list that the next frame should build, end excluded.
    std::optional<std::uint64_t> visible_start;
    std::optional<std::uint64_t> visible_end;
};

/// The id of the response that the editor frame appends last, carrying the pointer position.
inline constexpr std::string_view pointer_response_id = "__ui_pointer";

/// The frame's own last response: where the pointer is, when known, and nothing else.
WidgetResponse pointer_response(std::optional<ui::UiVec2> pointer);

/// Writes the event table that the scripts see. Runs inside `LuaState::protect`.
void write_respond_event(ui_script::TableWriter& event, const WidgetResponse& response);

} // namespace corvane::editor
