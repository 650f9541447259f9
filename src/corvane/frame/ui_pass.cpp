#include "corvane/frame/ui_pass.hpp"

#include "corvane/app/app.hpp"
#include "corvane_editor/previews/project_previews.hpp"
#include "corvane_ui/text/text_geometry.hpp"

namespace corvane::shell {
namespace {

/// Preview projects never change under their id, so one content word serves them all.
constexpr std::uint64_t preview_content_key = 1;

/// One past the innermost area whose subtree holds the widget; 0 outside every area.
std::size_t first_occluder_above(const ui::UiLayout& layout, std::span<const ui::WidgetId> areas, ui::WidgetId widget) {
    const ui::LayoutNode* node = layout.find(widget);
    if (!node) return 0;
    const auto index = static_cast<std::size_t>(node - layout.nodes.data());
    std::size_t first = 0;
    for (std::size_t area = 0; area < areas.size(); ++area) {
        const ui::LayoutNode* holder = layout.find(areas[area]);
        if (!holder) continue;
        const auto start = static_cast<std::size_t>(holder - layout.nodes.data());
        if (start <= index && index < holder->subtree_end) first = area + 1;
    }
    return first;
}

void append_views(PreviewViews& result, editor::PreviewDraws draws, const ui::UiLayout& layout,
                  std::span<const ui::WidgetId> areas) {
    result.playing = result.playing || draws.any_hovered;
    for (editor::PreviewDraw& draw : draws.draws)
        result.views.push_back({.project = std::move(draw.project),
                                .project_id = draw.project_id,
                                .rect = draw.target,
                                .clip = draw.clip,
                                .content_key = preview_content_key,
                                .time = draw.time,
                                .top_layer = true,
                                .first_occluder = first_occluder_above(layout, areas, draw.widget)});
}

} // namespace

std::vector<ui::UiRect> area_occluders(const ui::UiLayout& layout, std::span<const ui::WidgetId> areas) {
    std::vector<ui::UiRect> occluders;
    for (const ui::WidgetId area : areas) {
        const ui::LayoutNode* node = layout.find(area);
        const ui::UiRect visible = node ? node->visible_rect() : ui::UiRect::empty();
        occluders.push_back(visible.has_area() ? visible : ui::UiRect::empty());
    }
    return occluders;
}

std::optional<ui::UiRect> text_field_ime_area(const ui::UiLayout& layout, const ui::WidgetStates& states,
                                              const ui::UiInteractionState& interaction,
                                              const ui::TextMeasurer& measurer) {
    if (!interaction.focus) return std::nullopt;
    const ui::LayoutNode* node = layout.find(*interaction.focus);
    const ui::TextField* field = node ? node->as<ui::TextField>() : nullptr;
    if (!field) return std::nullopt;
    const ui::WidgetState& state = ui::widget_state(states, *interaction.focus);
    const std::string& text = state.text ? *state.text : field->value;
    const std::size_t caret = state.caret.value_or(text.size());
    return ui::focused_text_field_view(node->rect, text, caret, node->text_style, measurer).caret;
}

PreviewViews collect_preview_views(App& app, const ui::UiLayout& layout, std::span<const ui::WidgetId> areas,
                                   std::span<const editor::WidgetResponse> responses,
                                   std::span<const editor::WidgetPartEntry> widgets) {
    const editor::PreviewFrame frame{layout, responses, widgets, app.frame_input.time};
    PreviewViews result;
    if (app.instantiate_template_preview)
        append_views(result,
                     editor::collect_template_previews(frame, app.template_previews, app.instantiate_template_preview,
                                                       app.editor.environment.ids),
                     layout, areas);
    std::vector<editor::HubPreview> recent;
    for (const editor::ProjectPreview& preview : app.editor.recent_documents)
        recent.push_back({preview.id, &preview.project, preview.preview_project_id});
    append_views(result, editor::collect_recent_previews(frame, recent), layout, areas);
    std::vector<editor::HubPreview> showcase;
    for (const editor::ShowcaseProject& project : app.editor.showcase_projects)
        showcase.push_back({project.id, &project.project, project.preview_project_id, project.poster_seconds});
    append_views(result, editor::collect_showcase_previews(frame, showcase), layout, areas);
    return result;
}

} // namespace corvane::shell
