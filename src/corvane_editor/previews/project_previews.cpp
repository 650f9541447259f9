#include "corvane_editor/previews/project_previews.hpp"

#include "corvane_ui_script/view/script_view.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::editor {
namespace {

constexpr std::string_view preview_suffix = ".preview";
constexpr std::string_view hub_prefix = "hub.";
constexpr std::string_view showcase_prefix = "hub.showcase.";
constexpr float hub_margin = 16;
constexpr float template_margin = 6;
constexpr float min_visible_extent = 1;
constexpr double min_period = std::numeric_limits<double>::epsilon();

/// The text between `prefix` and ".preview", when `id` is long enough to hold both.
std::optional<std::string_view> key_between(std::string_view id, std::string_view prefix) {
    if (id.size() < prefix.size() + preview_suffix.size() || !id.starts_with(prefix) || !id.ends_with(preview_suffix))
        return std::nullopt;
    return id.substr(prefix.size(), id.size() - prefix.size() - preview_suffix.size());
}

std::optional<std::string_view> template_slug(std::string_view id) {
    if (id.size() < 8 || !id.ends_with(preview_suffix)) return std::nullopt;
    const std::string_view prefix = id.substr(0, id.size() - preview_suffix.size());
    const auto dot = prefix.rfind('.');
    return dot == std::string_view::npos ? prefix : prefix.substr(dot + 1);
}

/// The laid-out button and its visible part, when that part is more than a pixel each way.
struct VisibleButton {
    ui::UiRect rect;
    ui::UiRect clip;
};

std::optional<VisibleButton> visible_button(const ui::UiLayout& layout, ui::WidgetId widget) {
    const ui::LayoutNode* node = layout.find(widget);
    if (!node) return std::nullopt;
    const ui::UiRect visible = node->rect.intersected(node->clip);
    if (!(visible.width() > min_visible_extent && visible.height() > min_visible_extent)) return std::nullopt;
    return VisibleButton{node->rect, visible};
}

bool is_hovered(std::span<const WidgetResponse> responses, std::string_view id) {
    const auto response = std::ranges::find(responses, id, &WidgetResponse::id);
    return response != responses.end() && response->hovered;
}

double looped_time(double now, double duration) {
    return std::fmod(std::max(now, 0.0), std::max(duration, min_period));
}

document::Size frame_size_of(const document::Project& project) { return project.frame.size(); }

PreviewDraws collect_hub(const PreviewFrame& frame, std::span<const HubPreview> previews, std::string_view prefix) {
    PreviewDraws result;
    for (const WidgetPartEntry& widget : frame.widgets) {
        const auto key = key_between(widget.id, prefix);
        if (!key) continue;
        const auto preview = std::ranges::find(previews, *key, &HubPreview::id);
        if (preview == previews.end() || !preview->project) continue;
        const auto button = visible_button(frame.layout, widget.widget);
        if (!button) continue;
        const bool hovered = is_hovered(frame.responses, widget.id);
        result.any_hovered = result.any_hovered || hovered;
        const double duration = preview->project->timeline->settings.duration_seconds;
        result.draws.push_back({*preview->project, preview->project_id,
                                fit_preview(button->rect, frame_size_of(*preview->project), hub_margin), button->clip,
                                hovered ? looped_time(frame.now, duration) : preview->still_seconds, widget.widget});
    }
    return result;
}

} // namespace

ui::UiRect fit_preview(ui::UiRect button, document::Size frame_size, float margin) {
    const float width = button.width(), height = button.height();
    const float frame_width = std::max(frame_size.width, 1.0f), frame_height = std::max(frame_size.height, 1.0f);
    const float scale =
        std::min(std::max(width - margin, 1.0f) / frame_width, std::max(height - margin, 1.0f) / frame_height);
    const float target_width = frame_width * scale, target_height = frame_height * scale;
    const float x0 = button.x0 + (width - target_width) / 2, y0 = button.y0 + (height - target_height) / 2;
    return {x0, y0, x0 + target_width, y0 + target_height};
}

PreviewDraws collect_recent_previews(const PreviewFrame& frame, std::span<const HubPreview> recent) {
    return collect_hub(frame, recent, hub_prefix);
}

PreviewDraws collect_showcase_previews(const PreviewFrame& frame, std::span<const HubPreview> showcase) {
    return collect_hub(frame, showcase, showcase_prefix);
}

PreviewDraws collect_template_previews(const PreviewFrame& frame, TemplatePreviewCache& cache,
                                       const InstantiateTemplatePreview& instantiate, IdSource& ids) {
    PreviewDraws result;
    for (const WidgetPartEntry& widget : frame.widgets) {
        const auto slug = template_slug(widget.id);
        if (!slug) continue;
        auto cached = cache.find(*slug);
        if (cached == cache.end()) {
            auto source = instantiate(*slug);
            if (!source) continue;
            cached =
                cache
                    .emplace(std::string(*slug), TemplatePreview{std::move(source->project),
                                                                 ids.next<document::ProjectID>(), source->start_seconds,
                                                                 source->duration_seconds, source->poster_time_seconds})
                    .first;
        }
        const TemplatePreview& preview = cached->second;
        const auto button = visible_button(frame.layout, widget.widget);
        if (!button) continue;
        const bool hovered = is_hovered(frame.responses, widget.id);
        result.any_hovered = result.any_hovered || hovered;
        const double time = hovered ? preview.start_seconds + looped_time(frame.now, preview.duration_seconds)
                                    : preview.poster_time_seconds;
        result.draws.push_back({preview.project, preview.project_id,
                                fit_preview(button->rect, frame_size_of(preview.project), template_margin),
                                button->clip, time, widget.widget});
    }
    return result;
}

namespace {

ui::ViewNode fixed_bar_node(const ui_script::DockFixedBar& bar, ui::ViewNode content, float x, float y, float width,
                            float height, const DockChrome& chrome) {
    ui::ViewNode node{
        .id = ui::WidgetId::named(bar.id), .kind = ui::Overlay{}, .text_style = ui::default_ui_text_style()};
    node.children.push_back(std::move(content));
    node.style.absolute = ui::AbsolutePlacement{ui::Edge::Start, ui::Edge::Start, x, y};
    node.style.width = width;
    node.style.height = height;
    node.style.clip = true;
    node.style.background = chrome.background;
    node.style.foreground = chrome.foreground;
    return node;
}

} // namespace

Result<ui::UiRect> place_toolbar_content(const ui_script::DockFixedBar& top_bar,
                                         const ui_script::DockFixedBar& tool_rail, ui::UiRect dock,
                                         const DockChrome& chrome, std::vector<ui::ViewNode>& nodes,
                                         std::vector<ToolbarDivider>& dividers) {
    const auto [x0, y0, x1, y1] = dock;
    ui::ViewNode top_content = CORVANE_TRY(ui_script::validate_and_convert_view(top_bar.child));
    const float width = std::max(x1 - x0, 0.0f);
    const float bar_height = std::clamp(top_bar.extent, 0.0f, std::max(y1 - y0, 0.0f));
    nodes.push_back(
        fixed_bar_node(top_bar, std::move(top_content), x0, y0, width, std::max(bar_height - 1, 0.0f), chrome));

    ui::ViewNode rail_content = CORVANE_TRY(ui_script::validate_and_convert_view(tool_rail.child));
    const float rail_width = std::clamp(tool_rail.extent, 0.0f, width);
    const float rail_top = y0 + bar_height;
    nodes.push_back(fixed_bar_node(tool_rail, std::move(rail_content), x0, rail_top, std::max(rail_width - 1, 0.0f),
                                   std::max(y1 - rail_top, 0.0f), chrome));

    const float bottom = std::max(y1, rail_top);
    dividers.push_back({{x0, y0 + std::max(bar_height - 1, 0.0f), x0 + width, rail_top}, chrome.divider_color});
    dividers.push_back(
        {{x0 + std::max(rail_width - 1, 0.0f), rail_top, x0 + rail_width, bottom}, chrome.divider_color});
    const float left = x0 + rail_width;
    return ui::UiRect{left, rail_top, left + std::max(x1 - left, 0.0f), bottom};
}

} // namespace corvane::editor
