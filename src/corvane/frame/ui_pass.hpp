#pragma once

#include "corvane/app/app.hpp"
#include "corvane/frame/editor_frame.hpp"
#include "corvane_editor/script_ui/widget_response.hpp"
#include "corvane_ui/interaction/widget_state.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui/text/text_measurer.hpp"

#include <optional>
#include <span>
#include <vector>

// What the editor frame adds to the toolkit's UI pass: where the floating areas hide the previews, where the input
// method's window goes, and the live previews of the hub and the template gallery.
namespace corvane::shell {

/// The visible rectangle of each area, in area order; an area clipped away entirely, or not laid out, gives the empty
/// rectangle.
std::vector<ui::UiRect> area_occluders(const ui::UiLayout& layout, std::span<const ui::WidgetId> areas);

/// The caret of the focused text field, where the input method's window belongs; none when no text field has focus.
std::optional<ui::UiRect> text_field_ime_area(const ui::UiLayout& layout, const ui::WidgetStates& states,
                                              const ui::UiInteractionState& interaction,
                                              const ui::TextMeasurer& measurer);

struct PreviewViews {
    /// The template gallery's, then the recent documents', then the showcase projects'; all above the UI.
    std::vector<CanvasView> views;
    /// A tile plays because the pointer rests on it.
    bool playing = false;
};

/// The projects that the visible preview tiles of the hub and the template gallery show this frame.
/// A preview inside an area is hidden only by the areas after it in `areas`.
PreviewViews collect_preview_views(App& app, const ui::UiLayout& layout, std::span<const ui::WidgetId> areas,
                                   std::span<const editor::WidgetResponse> responses,
                                   std::span<const editor::WidgetPartEntry> widgets);

} // namespace corvane::shell
