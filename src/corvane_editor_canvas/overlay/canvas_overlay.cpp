#include "corvane_editor_canvas/overlay/canvas_overlay.hpp"

#include "corvane_editor_canvas/overlay/overlay_context.hpp"

#include <algorithm>

namespace corvane::editor_canvas {
namespace {

using editor_core::SelectionItem;

constexpr ui::Rgba label_dark{0.90f, 0.92f, 0.96f, 1}, label_light{74 / 255.0f, 74 / 255.0f, 70 / 255.0f, 1};

void draw_2d_overlay(OverlayContext& context) {
    context.gizmo_handles = context.single_emphasised() && context.inputs.primary_editable &&
                            context.inputs.tool == editor_core::Tool::Cursor;
    draw_composition_links(context);
    draw_project_frames(context);
    draw_composition_chains(context);
    draw_marks(context);
    draw_hover_outline(context);
    draw_emphasised_items(context);
    draw_multi_selection_box(context);
    if (const auto* id = std::get_if<document::ProjectID>(&context.inputs.primary))
        if (const document::Project* project = context.scene.projects.find(*id);
            project && !project->entities_3d.empty())
            draw_3d_overlay(context, *id, *project);
    draw_transform_gizmo(context);
    draw_pen_path(context);
    draw_snap_guides(context);
    draw_text_caret(context);
}

} // namespace

bool OverlayContext::is_emphasised(const SelectionItem& item) const {
    return std::ranges::find(emphasised, item) != emphasised.end();
}

std::vector<SelectionItem> emphasised_items(const SelectionItem& primary, const std::vector<SelectionItem>& selection) {
    std::vector<SelectionItem> items;
    const auto take = [&](const SelectionItem& item) {
        if (std::holds_alternative<std::monostate>(item) || std::ranges::find(items, item) != items.end()) return;
        items.push_back(item);
    };
    take(primary);
    for (const SelectionItem& item : selection) take(item);
    return items;
}

void draw_canvas_overlay(const CanvasState& state, const CanvasInput& input, const document::Scene& scene,
                         const CanvasOverlayInputs& inputs, CanvasFrameOutput& output) {
    OverlayContext context{.state = state,
                           .input = input,
                           .scene = scene,
                           .inputs = inputs,
                           .output = output,
                           .emphasised = emphasised_items(inputs.primary, inputs.selection),
                           .label_colour = inputs.dark_theme ? label_dark : label_light,
                           .clip = to_ui(input.canvas_rect),
                           .centre = input.canvas_centre()};
    if (state.gesture)
        if (const auto* reorder = std::get_if<CompositionReorder>(&*state.gesture)) context.reorder = reorder;
    if (!context.reorder && state.reorder_snapshot) context.reorder = &*state.reorder_snapshot;
    if (state.spatial_view)
        draw_spatial_overlay(context);
    else
        draw_2d_overlay(context);
}

} // namespace corvane::editor_canvas
