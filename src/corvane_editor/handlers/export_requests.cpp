#include "corvane_editor/handlers/export_requests.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_document/scene/composition.hpp"

#include <cmath>

namespace corvane::editor {
namespace {

using namespace document;
using intent::ExportFormat;

/// What is exported: one project, or the chain of linked projects that starts at it.
struct ExportTarget {
    ProjectID project;
    bool composition = false;
};

std::optional<ExportTarget> export_target(const EditorApplication& app) {
    const auto& preview = app.playback.composition_preview;
    if (preview && !preview->chain.empty()) return ExportTarget{preview->chain.front(), true};
    const auto project = editor_core::project_of(editor_core::primary_item(app.selection));
    if (!project) return std::nullopt;
    return ExportTarget{*project, false};
}

/// The members of the chain from `first`, when it is a valid composition of two projects or more.
std::optional<std::vector<const Project*>> composition_members(const Scene& scene, ProjectID first) {
    if (!validate_project_chain(scene)) return std::nullopt;
    std::vector<const Project*> members;
    std::optional<ProjectID> next = first;
    for (std::size_t step = 0; next && step < scene.projects.size(); ++step) {
        const Project* member = scene.projects.find(*next);
        if (!member) return std::nullopt;
        members.push_back(member);
        next = member->next_project;
    }
    if (members.size() < 2) return std::nullopt;
    return members;
}

/// The length of a composition whose members all have one.
std::optional<double> total_duration(const std::vector<const Project*>& members) {
    double total = 0;
    for (const Project* member : members) {
        const double duration = member->timeline->settings.duration_seconds;
        if (!std::isfinite(duration) || duration <= 0) return std::nullopt;
        total += duration;
        if (!std::isfinite(total)) return std::nullopt;
    }
    return total;
}

bool has_3d_content(const Project& project) { return project.camera_3d.enabled && !project.entities_3d.empty(); }

bool renders_frames(ExportFormat format) {
    return format == ExportFormat::Png || format == ExportFormat::Gif || format == ExportFormat::Mp4 ||
           format == ExportFormat::ProRes || format == ExportFormat::WebM;
}

bool is_animated(ExportFormat format) { return renders_frames(format) && format != ExportFormat::Png; }

bool is_valid_size(std::uint32_t side) { return side >= 1 && side <= max_export_side; }

} // namespace

void handle(const intent::StartExport& intent, EditContext& edit) {
    const Scene& scene = edit.app.scene();
    const auto target = export_target(edit.app);
    const Project* project = target ? scene.projects.find(target->project) : nullptr;
    if (!project) return;

    std::vector<const Project*> members{project};
    if (target->composition) {
        auto chain = composition_members(scene, target->project);
        if (!chain) return;
        members = std::move(*chain);
    }
    // A range is carried as it was typed: a composition refuses one past its end in its own words, once the
    // export is asked for, and a single project is rendered at every time of the range.
    if (target->composition && !total_duration(members)) return;
    const bool three_d = std::ranges::any_of(members, [](const Project* member) { return has_3d_content(*member); });

    if (!is_valid_size(intent.width) || !is_valid_size(intent.height)) return;
    if (!std::isfinite(intent.fps) || intent.fps <= 0 || intent.fps > max_export_fps) return;
    if (!std::isfinite(intent.start_seconds) || intent.start_seconds < 0) return;
    if (!std::isfinite(intent.end_seconds) || intent.end_seconds <= intent.start_seconds) return;
    if (intent.ray_tracing && (!three_d || !renders_frames(intent.format))) return;
    if (target->composition && !is_animated(intent.format)) return;

    edit.queue(effect::StartExport{{
        .project = target->project,
        .composition = target->composition ? std::optional(target->project) : std::nullopt,
        .fps = intent.fps,
        .start_seconds = intent.start_seconds,
        .end_seconds = intent.end_seconds,
        .still_time = edit.app.settings.mode == editor_core::EditorMode::Animate
                          ? std::optional(project_playhead_time(edit.app.playback, target->project))
                          : std::nullopt,
        .width = intent.width,
        .height = intent.height,
        .ray_samples = intent.ray_samples,
        .ray_bounces = saturating_cast<std::uint8_t>(intent.ray_bounces),
        .format = intent.format,
        .loop_playback = intent.loop_playback,
        .ray_tracing = intent.ray_tracing,
        .ray_denoise = intent.ray_denoise,
    }});
}

void handle(const intent::CancelExport&, EditContext& edit) { edit.queue(effect::CancelExport{}); }

} // namespace corvane::editor
