#include "corvane/frame/script_input.hpp"

#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_editor/input/canvas_shortcuts.hpp"
#include "corvane_editor/playback/playback_clocks.hpp"
#include "corvane_editor/script_ui/snapshot/template_summaries.hpp"
#include "corvane_editor/script_ui/snapshot/user_library_snapshot.hpp"
#include "corvane_intent/reference.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::shell {
namespace {

namespace snapshot = editor::snapshot;

bool is_escape_press(const ui::InputEvent& event) {
    const auto* key = std::get_if<ui::input::Key>(&event);
    return key && key->key.kind == ui::KeyKind::Escape && key->state == ui::PressState::Pressed;
}

/// Whether the frame's events close every open menu, list and popover. An Escape with the focus in one of them is
/// left to the interaction pass, which closes that one alone by its own button and gives the focus back to what
/// opened it.
bool dismisses_overlays(const App& app) {
    const std::span<const ui::InputEvent> events = app.frame_input.events;
    if (!app.ui_interaction.focus_in_menu) return editor::ends_drag_without_drop(events);
    return std::ranges::any_of(events, [](const ui::InputEvent& event) {
        return !is_escape_press(event) && editor::ends_drag_without_drop({&event, 1});
    });
}

editor::PreviewMetadata preview_metadata(const editor::ProjectPreview& preview) {
    return {.id = preview.id,
            .name = preview.display_name,
            .file_name = preview.file_name,
            .width = preview.size.width,
            .height = preview.size.height,
            .duration_seconds = preview.duration_seconds};
}

snapshot::FontCatalogState font_catalog_state(const editor::FontCatalog& catalog) {
    snapshot::FontCatalogState state{
        .state = catalog.status, .message = catalog.message, .downloading_id = catalog.downloading_id};
    state.fonts.reserve(catalog.fonts.size());
    for (const editor::FontCatalogEntry& entry : catalog.fonts) {
        snapshot::CatalogFont font{
            .id = entry.id, .family = entry.family, .category = entry.category, .subset = entry.subset};
        font.weights.assign(entry.weights.begin(), entry.weights.end());
        for (const document::FontStyle style : entry.styles)
            font.styles.emplace_back(document::font_style_words.text(style));
        state.fonts.push_back(std::move(font));
    }
    return state;
}

} // namespace

double quantized_playhead(const document::Project& project, double seconds) {
    const double fps = std::clamp<double>(project.timeline->settings.frames_per_second, 1, 240);
    double time = std::max(seconds, 0.0);
    if (std::isfinite(fps)) time = std::floor(time * fps) / fps;
    return time;
}

document::Scene evaluate_scene_at_playheads(const document::Scene& scene, const editor::PlaybackState& playback) {
    document::Scene evaluated;
    evaluated.marks = scene.marks;
    for (const auto& [id, project] : scene.projects) {
        const double time = quantized_playhead(project, editor::project_playhead_time(playback, id));
        evaluated.projects.insert(id, document::evaluate_project_at(project, time));
    }
    return evaluated;
}

snapshot::TimelineSnapshotInput timeline_snapshot_input(const editor::EditorApplication& editor) {
    const editor::PlaybackState& playback = editor.playback;
    const bool animating = editor.settings.mode == editor_core::EditorMode::Animate;
    if (animating && playback.composition_preview && !playback.composition_preview->chain.empty()) {
        const editor::CompositionPreview& composition = *playback.composition_preview;
        return {.time = composition.time,
                .project = composition.chain.front(),
                .composition_root = composition.chain.front(),
                .playing = composition.playing};
    }
    const editor_core::SelectionItem primary = editor_core::primary_item(editor.selection);
    const auto project = editor_core::project_of(primary);
    if (!project || !editor.scene().projects.find(*project)) return {};
    snapshot::TimelineSnapshotInput timeline{.rate = editor::project_playback_rate(playback, *project),
                                             .project = *project};
    if (animating) {
        timeline.time = editor::project_playhead_time(playback, *project);
        timeline.playing = editor::is_project_playing(playback, *project);
    }
    return timeline;
}

ScriptFrameInput::ScriptFrameInput(const App& app, ui::UiRect screen, float scale_factor)
    : document_(&app.editor.scene()) {
    const editor::EditorApplication& editor = app.editor;
    const bool animating = editor.settings.mode == editor_core::EditorMode::Animate;
    if (animating) {
        evaluated_ = evaluate_scene_at_playheads(editor.scene(), editor.playback);
        evaluated_revision_ = editor.document.scene_revision;
        for (const auto& [id, project] : editor.scene().projects)
            evaluated_times_.emplace(id,
                                     quantized_playhead(project, editor::project_playhead_time(editor.playback, id)));
    }

    for (const editor::ProjectPreview& preview : editor.recent_documents) recent_.push_back(preview_metadata(preview));
    showcase_file_names_.reserve(editor.showcase_projects.size());
    for (const editor::ShowcaseProject& showcase : editor.showcase_projects) {
        showcase_file_names_.push_back(showcase.id + ".lumenfold");
        showcase_.push_back({.id = showcase.id,
                             .name = showcase.project.name,
                             .file_name = showcase_file_names_.back(),
                             .width = showcase.project.frame.size().width,
                             .height = showcase.project.frame.size().height,
                             .duration_seconds = showcase.project.timeline->settings.duration_seconds});
    }
    saved_easings_ = snapshot::saved_easing_names(editor.saved_easings);
    motion_presets_ = snapshot::summarize_motion_presets(editor.motion_presets);
    for (const auto& [asset, peaks] : editor.waveform_cache)
        waveforms_.push_back({intent::format_content_id(asset), peaks});

    const editor_canvas::SpatialSettings& spatial = editor.canvas.spatial;
    snapshot_ = {
        .theme = editor.settings.theme,
        .language = editor.settings.language,
        .mode = editor.settings.mode,
        .tool = editor.settings.tool,
        .spatial_view = editor.canvas.spatial_view.has_value(),
        .gizmo_mode = spatial.gizmo_mode,
        .local_transform_space = spatial.local_space,
        .spatial_helpers_visible = spatial.helpers_visible,
        .dismiss_overlays = dismisses_overlays(app),
        .open_export = app.open_export_window,
        .hub_visible = editor.hub.visible,
        .hub_can_return = editor.hub.can_return,
        .hub_showcase_loading = editor.hub.showcase_loading,
        .viewport = {screen.width(), screen.height(), scale_factor, editor.settings.window_controls_inset},
        .recent_documents = recent_,
        .showcase_projects = showcase_,
        .system_fonts = app.font_families,
        .saved_easings = saved_easings_,
        .export_status = editor.export_status,
        .export_presets = app.export_presets,
        .templates = snapshot::builtin_template_summaries(),
        .import_report = editor.import_report.value_or(editor::ImportReport{}),
        .generation = editor.generation.status,
        .authoring = editor.authoring_notice,
        .autosave = editor.autosave_notice,
        .font_catalog = font_catalog_state(editor.font_catalog),
        .motion_presets = motion_presets_,
        .waveforms = waveforms_,
    };
    if (editor.canvas.spatial_view) snapshot_.spatial_project = editor.canvas.spatial_view->project;
    timeline_ = timeline_snapshot_input(editor);
}

const document::Project* ScriptFrameInput::evaluated_project(const App& app, document::ProjectID id,
                                                             double time) const {
    if (!evaluated_ || app.editor.document.scene_revision != evaluated_revision_) return nullptr;
    const auto at = evaluated_times_.find(id);
    if (at == evaluated_times_.end() || at->second != time) return nullptr;
    return evaluated_->projects.find(id);
}

} // namespace corvane::shell
