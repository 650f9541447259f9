#pragma once

#include "corvane_base/uuid.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_editor/script_ui/dock_layout.hpp"
#include "corvane_editor/script_ui/widget_response.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "corvane_ui_script/command/dock_command.hpp"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The live renders inside the hub's and the template gallery's tiles. The scripts lay out an empty button whose id
// ends in ".preview"; after layout the frame asks here what to draw in each visible one. A tile under the pointer
// plays in a loop; the others show a still frame.
namespace corvane::editor {

/// One project to paint over the UI this frame.
struct PreviewDraw {
    document::Project project;
    document::ProjectID project_id;
    /// Where the project's frame goes, fitted to the button.
    ui::UiRect target;
    /// The visible part of the button.
    ui::UiRect clip;
    double time = 0;
    /// The button it fills.
    ui::WidgetId widget;
};

struct PreviewDraws {
    std::vector<PreviewDraw> draws;
    bool any_hovered = false;
};

/// A recent document or showcase project that the hub shows, under the id the snapshot gives it.
struct HubPreview {
    std::string_view id;
    const document::Project* project;
    /// Made when the preview was read, so that every preview draws under an id of its own.
    document::ProjectID project_id;
    /// What the tile shows while it is not hovered.
    double still_seconds = 0;
};

/// A template made into a project once, the first time the gallery names it.
struct TemplatePreview {
    document::Project project;
    document::ProjectID project_id;
    double start_seconds = 0;
    double duration_seconds = 0;
    double poster_time_seconds = 0;
};

/// What instantiating a template without replacements gives for its preview; none when there is no such template
/// or it cannot be made.
struct TemplatePreviewSource {
    document::Project project;
    double start_seconds = 0;
    double duration_seconds = 0;
    double poster_time_seconds = 0;
};
using InstantiateTemplatePreview = std::function<std::optional<TemplatePreviewSource>(std::string_view slug)>;

/// Lives as long as the program: each template is instantiated once and keeps its project id.
using TemplatePreviewCache = std::map<std::string, TemplatePreview, std::less<>>;

/// What every collector reads of the frame.
struct PreviewFrame {
    const ui::UiLayout& layout;
    std::span<const WidgetResponse> responses;
    std::span<const WidgetPartEntry> widgets;
    double now = 0; ///< Seconds; negative counts as 0.
};

/// "hub.<id>.preview".
PreviewDraws collect_recent_previews(const PreviewFrame& frame, std::span<const HubPreview> recent);
/// "hub.showcase.<id>.preview".
PreviewDraws collect_showcase_previews(const PreviewFrame& frame, std::span<const HubPreview> showcase);
/// "<anything>.<slug>.preview" or "<slug>.preview". A template that fails to instantiate is tried again next frame.
PreviewDraws collect_template_previews(const PreviewFrame& frame, TemplatePreviewCache& cache,
                                       const InstantiateTemplatePreview& instantiate, IdSource& ids);

/// The project's frame of `frame_size`, fitted inside `button` less `margin` and centred in it.
ui::UiRect fit_preview(ui::UiRect button, document::Size frame_size, float margin);

/// Places the dock's top bar and tool rail, each keeping its last pixel for a divider, and gives the rectangle that
/// remains for the panels; or the message of the first bar whose view is invalid.
struct ToolbarDivider {
    ui::UiRect rect;
    ui::Rgba color;
};
Result<ui::UiRect> place_toolbar_content(const ui_script::DockFixedBar& top_bar,
                                         const ui_script::DockFixedBar& tool_rail, ui::UiRect dock,
                                         const DockChrome& chrome, std::vector<ui::ViewNode>& nodes,
                                         std::vector<ToolbarDivider>& dividers);

} // namespace corvane::editor
