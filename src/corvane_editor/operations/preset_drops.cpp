#include "corvane_editor/operations/preset_drops.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/project/hierarchy.hpp"
#include "corvane_document/project/placement.hpp"
#include "corvane_editor/handlers/animation_presets.hpp"
#include "corvane_editor/handlers/text_motion.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_editor_canvas/picking/entity_hit_test.hpp"
#include "corvane_intent/playback.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor {
namespace {

using namespace document;

constexpr double longest_dropped_interpolation_seconds = 1;

/// The selected group when the primary item is a group of the project around the entity; else the entity.
HierarchyNode preset_target(const EditorApplication& app, ProjectID project_id, const Project& project,
                            EntityID entity) {
    const editor_core::SelectionItem primary = editor_core::primary_item(app.selection);
    const auto* item = std::get_if<editor_core::LayerItem>(&primary);
    const auto group = item && item->project == project_id ? item->node.group() : std::nullopt;
    if (!group) return entity;
    const std::vector<GroupID> around = editor_canvas::ancestor_groups_of_node(project, entity);
    return std::ranges::find(around, *group) != around.end() ? HierarchyNode(*group) : HierarchyNode(entity);
}

bool takes_a_drop(const Project& project, HierarchyNode node) {
    return project_contains_node(project, node) && !is_node_locked(project, node);
}

std::optional<std::array<Position, 4>> drop_outline(const Project& project, HierarchyNode node,
                                                    const editor_canvas::CanvasView& view, Position centre) {
    if (node.is_group()) {
        const auto box = editor_canvas::selection_screen_bounds(project, node, view, centre);
        if (!box) return std::nullopt;
        return std::array<Position, 4>{
            {{box->min_x, box->min_y}, {box->max_x, box->min_y}, {box->max_x, box->max_y}, {box->min_x, box->max_y}}};
    }
    const std::vector<EntityPlacement> drawn = flatten_visible_entities(project);
    const auto placement = std::ranges::find(drawn, *node.entity(), &EntityPlacement::id);
    if (placement == drawn.end() || !placement->visible) return std::nullopt;
    Entity placed = *placement->entity;
    placed.transform = placement->transform;
    return editor_canvas::entity_screen_quad(placement->id, placed, project, view, centre);
}

std::optional<history::HistoryCommand> drop_interpolation(EditorApplication& app, ProjectID project_id,
                                                          HierarchyNode target) {
    const Project* project = app.scene().projects.find(project_id);
    const auto entity = target.entity();
    if (!project || !entity || !takes_a_drop(*project, target)) return std::nullopt;
    const double playhead = project_playhead_time(app.playback, project_id);
    const Project shown = evaluate_project_at(*project, playhead);
    const Entity* evaluated = shown.entities.find(*entity);
    if (!evaluated || !evaluated->text()) return std::nullopt;
    const TimelineSettings& settings = project->timeline->settings;
    const double duration = std::min(settings.duration_seconds, longest_dropped_interpolation_seconds);
    const double end = playhead + duration;
    if (!std::isfinite(end) || end > intent::max_timeline_seconds) return std::nullopt;
    const std::string& text = evaluated->text()->content;
    AnimationClip clip = text_interpolation_clip(app.environment.ids, app.program_names, *entity, playhead, duration,
                                                 text, text, TextTransitionKind::Blur);
    const ClipID id = app.environment.ids.next<ClipID>();
    if (end <= settings.duration_seconds)
        return history::RecordSeparate{EditProject{project_id, AddClip{id, std::move(clip)}}};
    Project lengthened = *project;
    Timeline& timeline = lengthened.timeline.edit();
    timeline.settings.duration_seconds = end;
    timeline.clips.insert(id, std::move(clip));
    return history::RecordSeparate{ReplaceProject{project_id, std::move(lengthened)}};
}

} // namespace

std::optional<DropTarget> preset_drop_target_at(const EditorApplication& app, const ProjectMap& projects,
                                                const editor_canvas::ScreenRect& canvas, const PresetDrag& preset,
                                                Position pointer) {
    if (!canvas.contains(pointer)) return std::nullopt;
    const editor_canvas::CanvasView& view = app.canvas.view;
    const Position centre = canvas.centre();
    const auto hit = editor_canvas::hit_test_entity_at_point(view.zoom, projects, view.to_world(pointer, centre));
    // The canvas may still show a project that the document no longer has.
    const Project* project = hit && app.scene().projects.contains(hit->first) ? projects.find(hit->first) : nullptr;
    if (!project) return std::nullopt;
    const auto [project_id, entity] = *hit;
    std::optional<HierarchyNode> node = match(
        preset,
        [&](const TextInterpolationDrag&) -> std::optional<HierarchyNode> {
            const Entity* record = project->entities.find(entity);
            if (!record || !record->text()) return std::nullopt;
            return HierarchyNode(entity);
        },
        [&](editor_core::AnimationPreset) -> std::optional<HierarchyNode> {
            return preset_target(app, project_id, *project, entity);
        });
    if (!node || !takes_a_drop(*project, *node)) return std::nullopt;
    const auto outline = drop_outline(*project, *node, view, centre);
    if (!outline) return std::nullopt;
    return DropTarget{project_id, *node, *outline};
}

std::optional<history::HistoryCommand> drop_text_interpolation(EditorApplication& app, const PresetDrag& preset,
                                                               ProjectID project, HierarchyNode target) {
    return match(
        preset, [&](const TextInterpolationDrag&) { return drop_interpolation(app, project, target); },
        [&](editor_core::AnimationPreset built_in) -> std::optional<history::HistoryCommand> {
            FrameCommands step;
            EditContext edit(app, step);
            if (!apply_preset_to_node(edit, built_in, project, target) || step.size() != 1) return std::nullopt;
            return std::move(step.front());
        });
}

void release_preset_drag(EditorApplication& app, const ProjectMap& projects, const editor_canvas::ScreenRect& canvas,
                         Position pointer, FrameCommands& commands) {
    const std::optional<PresetDrag> preset = std::exchange(app.preset_drag, std::nullopt);
    app.preset_drag_point.reset();
    if (!preset) return;
    const auto target = preset_drop_target_at(app, projects, canvas, *preset, pointer);
    if (!target) return;
    if (auto command = drop_text_interpolation(app, *preset, target->project, target->node))
        commands.push_back(std::move(*command));
}

} // namespace corvane::editor
