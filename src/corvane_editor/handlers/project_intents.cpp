#include "corvane_editor/handlers/project_intents.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/scene/composition.hpp"
#include "corvane_editor/dispatch/look_back.hpp"
#include "corvane_editor/references/references.hpp"
#include "corvane_intent/reference.hpp"

#include <cmath>
#include <compare>
#include <numbers>

namespace corvane::editor {
namespace {

using namespace document;

constexpr std::string_view new_project_name = "Project";

void select_only(EditorApplication& app, editor_core::SelectionItem item) {
    app.selection.clear();
    editor_core::select_item(app.selection, item);
}

/// Creates a project, or with the hub in front a whole new document of it.
void create_project(EditContext& edit, std::string name, Size size) {
    if (edit.app.hub.visible) {
        edit.queue(effect::NewDocument{std::move(name), size.width, size.height});
        return;
    }
    // Two projects created in one frame must not land on each other.
    const Position corner = new_project_corner(edit.projected_scene());
    const Frame frame{corner, {corner.x + size.width, corner.y + size.height}};
    const auto id = edit.new_id<ProjectID>();
    edit.record_separate(AddProject{id, std::move(name), frame});
    frame_project_in_view(edit.app, id);
}

/// The project that a project edit addresses: it exists and is the primary item.
std::optional<ProjectID> edited_project(const EditorApplication& app, std::string_view reference) {
    const auto id = parse_project_reference(reference);
    if (!id || editor_core::primary_item(app.selection) != editor_core::SelectionItem(*id)) return std::nullopt;
    if (!app.scene().projects.contains(*id)) return std::nullopt;
    return id;
}

/// The background that the intent asks for, laid across a project of `size`.
std::optional<WireFill> requested_background(const intent::SetProjectBackground& intent, Size size) {
    if (intent.kind == intent::BackgroundKind::Solid) return WireFill{intent.start, SolidPaint{}};
    const float angle = to_radians(intent.angle_degrees);
    const float c = std::cos(angle), s = std::sin(angle);
    const Position center{size.width / 2, size.height / 2};
    const float half_length = (std::abs(c) * size.width + std::abs(s) * size.height) / 2;
    const Position start{center.x - c * half_length, center.y - s * half_length};
    const Position end{center.x + c * half_length, center.y + s * half_length};
    const GradientStop stops[] = {{0, intent.start}, {1, intent.end}};
    auto gradient = new_linear_gradient(stops, start, end);
    return gradient ? std::optional(*gradient) : std::nullopt;
}

constexpr float full_turn_degrees = 360;

bool is_valid_project_side(float side) { return std::isfinite(side) && side >= 1 && side <= max_project_side; }

} // namespace

bool is_valid_name(std::string_view name) { return !utf8::is_blank(name) && name.size() <= max_name_bytes; }

bool is_valid_project_size(float width, float height) {
    return is_valid_project_side(width) && is_valid_project_side(height);
}

Position new_project_corner(const Scene& scene) {
    const Project* rightmost = nullptr;
    for (const Project& project : scene.projects.values()) {
        if (!rightmost || std::strong_order(project.frame.max.x, rightmost->frame.max.x) >= 0) rightmost = &project;
    }
    if (!rightmost) return {0, 0};
    return {rightmost->frame.max.x + new_project_gap, rightmost->frame.min.y};
}

Position free_project_corner(const Scene& scene, Position wanted, Size size) {
    std::vector<Frame> frames;
    for (const Project& project : scene.projects.values()) frames.push_back(project.frame);
    return clear_of_frames(frames, wanted, size, new_project_gap);
}

void handle(const intent::CreateProject&, EditContext& edit) {
    create_project(edit, edit.app.program_names(new_project_name), new_project_size);
}

void handle(const intent::CreateProjectWithSize& intent, EditContext& edit) {
    if (!is_valid_name(intent.name) || !is_valid_project_size(intent.width, intent.height)) return;
    create_project(edit, intent.name, {intent.width, intent.height});
}

void handle(const intent::CreateMark&, EditContext& edit) {
    edit.record_separate(AddMark{edit.new_id<MarkID>(), "Mark", {0, 0}});
}

void handle(const intent::SelectProject& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    if (!id || !edit.app.scene().projects.contains(*id)) return;
    edit.app.spatial_selection = {};
    edit.app.playback.composition_preview.reset();
    select_only(edit.app, *id);
    bring_project_into_view(edit.app, *id);
}

void handle(const intent::SelectEntity& intent, EditContext& edit) {
    const auto id = parse_project_reference(intent.project);
    const auto entity = intent::parse_reference<EntityID>(intent.entity);
    const Project* project = id ? edit.app.scene().projects.find(*id) : nullptr;
    if (!project || !entity || !project->entities.contains(*entity)) return;
    edit.app.spatial_selection = {};
    edit.app.playback.composition_preview.reset();
    select_only(edit.app, editor_core::LayerItem{*id, *entity});
    bring_project_into_view(edit.app, *id);
}

void handle(const intent::SelectCamera3d& intent, EditContext& edit) {
    EditorApplication& app = edit.app;
    const auto id = parse_project_reference(intent.project);
    auto& view = app.canvas.spatial_view;
    if (!id || !view || view->project != *id || !app.scene().projects.contains(*id)) return;
    app.playback.composition_preview.reset();
    select_only(app, *id);
    app.canvas.selected_marker = editor_canvas::SelectedMarker{*id, editor_canvas::SpatialCameraMarker{}};
    app.spatial_selection = editor_core::SelectedCamera{*id};
}

void handle(const intent::SelectLight3d& intent, EditContext& edit) {
    EditorApplication& app = edit.app;
    const auto id = parse_project_reference(intent.project);
    const auto light = intent::parse_reference<LightID>(intent.light);
    auto& view = app.canvas.spatial_view;
    if (!id || !light || !view || view->project != *id) return;
    const Project* project = app.scene().projects.find(*id);
    if (!project || !project->lights_3d.contains(*light)) return;
    app.playback.composition_preview.reset();
    select_only(app, *id);
    app.canvas.selected_marker = editor_canvas::SelectedMarker{*id, *light};
    app.spatial_selection = editor_core::SelectedLight{*id, *light};
}

void handle(const intent::SetProjectName& intent, EditContext& edit) {
    const auto id = edited_project(edit.app, intent.project);
    if (!id || !is_valid_name(intent.name)) return;
    const auto* renamed =
        look_back<RenameProject>(edit.commands, [&](const RenameProject& rename) { return rename.id == *id; });
    const std::string& current = renamed ? renamed->name : edit.app.scene().projects.at(*id).name;
    // Recorded to merge, so that a name typed letter by letter is one undo step.
    if (intent.name != current) edit.record(RenameProject{*id, intent.name});
}

void handle(const intent::SetProjectSize& intent, EditContext& edit) {
    const auto id = edited_project(edit.app, intent.project);
    if (!id) return;
    const Frame& in_scene = edit.app.scene().projects.at(*id).frame;
    const auto* arranged =
        look_back<ArrangeProjects>(edit.commands, [&](const ArrangeProjects& arrange) { return arrange.id == *id; });
    const Frame& current = arranged ? arranged->frame : in_scene;
    // A side sent unchanged keeps an edit of it made earlier in the frame: each row sends both sides. It may be any
    // that a file holds; only a new side keeps to the rows' range.
    const bool width_kept = intent.width == in_scene.width(), height_kept = intent.height == in_scene.height();
    if ((!width_kept && !is_valid_project_side(intent.width)) ||
        (!height_kept && !is_valid_project_side(intent.height)))
        return;
    const float width = width_kept ? current.width() : intent.width;
    const float height = height_kept ? current.height() : intent.height;
    const Frame frame{current.min, {current.min.x + width, current.min.y + height}};
    if (frame.max != current.max) edit.record(ArrangeProjects{*id, frame});
}

void handle(const intent::SetProjectBackground& intent, EditContext& edit) {
    const auto id = edited_project(edit.app, intent.project);
    if (!id || !is_finite(intent.start) || !is_finite(intent.end)) return;
    if (!(intent.angle_degrees >= 0 && intent.angle_degrees <= full_turn_degrees)) return;
    const Project& project = edit.app.scene().projects.at(*id);
    const auto background = requested_background(intent, project.frame.size());
    if (!background) return;
    const auto* earlier =
        look_back<SetProjectBackground>(edit.commands, [&](const SetProjectBackground& set) { return set.id == *id; });
    const WireFill current = earlier ? WireFill{earlier->color, earlier->paint} : project_background_fill(project);
    if (*background != current) edit.record(SetProjectBackground{*id, background->paint, background->color});
}

} // namespace corvane::editor
