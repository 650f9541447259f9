#include "corvane_editor/state/script_error_label.hpp"

namespace corvane::editor {

ui::ViewNode new_script_error_label(std::string message) {
    ui::ViewNode label{
        .id = ui::WidgetId::named("corvane.script_error"),
        .kind = ui::Label{std::move(message)},
    };
    ui::Style& style = label.style;
    style.foreground = ui::Rgba{1.0f, 0.82f, 0.84f, 1.0f};
    style.padding = ui::Insets::all(10);
    style.corner_radii = ui::CornerRadii::all(6);
    style.background = ui::Rgba{0.42f, 0.07f, 0.09f, 0.96f};
    style.border = ui::Border{ui::Rgba{0.95f, 0.25f, 0.3f, 1.0f}, 1};
    style.max_width = 520;
    style.max_height = 160;
    style.absolute = ui::AbsolutePlacement{ui::Edge::Start, ui::Edge::End, 12, -12};
    return label;
}

} // namespace corvane::editor
