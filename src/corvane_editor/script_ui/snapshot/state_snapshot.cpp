#include "corvane_editor/script_ui/snapshot/state_snapshot.hpp"

#include "corvane_editor/script_ui/snapshot/scene_snapshot.hpp"
#include "corvane_editor/script_ui/snapshot/selection_snapshot.hpp"
#include "corvane_intent/reference.hpp"
#include "corvane_intent/script_words.hpp"

#include <cmath>

namespace corvane::editor::snapshot {
namespace {

using ui_script::LuaValue;
using ui_script::TableWriter;

constexpr std::int64_t protocol_version = 1;
constexpr const char* generation_key = "generation";
constexpr const char* templates_key = "templates";
constexpr const char* font_catalog_key = "font_catalog";

void write_preview(TableWriter& row, const PreviewMetadata& preview) {
    row.set("id", preview.id);
    row.set("name", preview.name);
    row.set("file_name", preview.file_name);
    row.set("width", preview.width);
    row.set("height", preview.height);
    row.set("duration_seconds", preview.duration_seconds);
}

void append_previews(TableWriter& list, std::span<const PreviewMetadata> previews) {
    for (const PreviewMetadata& preview : previews)
        if (is_showable_preview(preview)) list.append([&](TableWriter& row) { write_preview(row, preview); });
}

void write_authoring(TableWriter& table, const AuthoringNotice& notice) {
    table.set("generation", notice.generation);
    table.set("kind", notice.kind);
    table.set("state", notice.state);
    table.set("message", notice.message);
}

/// Two projects give the same table: equal, with their entities and groups in the same order.
bool same_project_table(const document::Project& a, const document::Project& b) {
    return a.entities.equal_in_order(b.entities) && a.groups.equal_in_order(b.groups) && a == b;
}

} // namespace

bool is_showable_preview(const PreviewMetadata& preview) {
    const auto finite_positive = [](double value) { return std::isfinite(value) && value > 0; };
    return !preview.id.empty() && preview.id.size() <= max_preview_id_bytes &&
           preview.name.size() <= max_preview_name_bytes && preview.file_name.size() <= max_preview_name_bytes &&
           finite_positive(preview.width) && finite_positive(preview.height) &&
           std::isfinite(preview.duration_seconds) && preview.duration_seconds >= 0;
}

/// The tables of the previous frame that this frame may show again, and where this frame's go.
struct StateSnapshot::Reuse {
    SnapshotCache& cache;
    std::optional<ui_script::LuaTable> kept; ///< Absent when the last `keep` cannot be trusted.
    TableWriter& keep;
    std::unordered_map<document::ProjectID, SnapshotCache::KeptProject> next_projects;

    /// The kept table under `key` when `unchanged`; otherwise builds it with `write`. Either way it goes to `keep`.
    /// Pushes the value: the caller stores it and pops it.
    template <class Write>
    LuaValue reuse_or_build(const std::string& key, bool unchanged, Write&& write) {
        if (unchanged && kept) {
            const LuaValue value = kept->raw(key.c_str());
            if (value.is_table()) {
                keep.set(key.c_str(), value);
                return value;
            }
        }
        keep.set(key.c_str(), write);
        return keep.value().table().raw(key.c_str());
    }
};

Result<> StateSnapshot::check() const {
    CORVANE_TRY(check_snapshot_viewport(input_.viewport));
    if (input_.recent_documents.size() > max_recent_documents ||
        input_.showcase_projects.size() > max_showcase_projects)
        return fail(std::string("hub project metadata must be finite and bounded"));
    return check_snapshot_playback(timeline_.time, timeline_.rate);
}

void StateSnapshot::write(TableWriter& state) const { write_all(state, nullptr); }

void StateSnapshot::write_keeping(TableWriter& state, const LuaValue* kept, TableWriter& keep) const {
    if (!cache_) return write_all(state, nullptr);
    SnapshotCache& cache = *cache_;
    Reuse reuse{cache, std::nullopt, keep, {}};
    if (kept && kept->is_table()) {
        const LuaValue generation = kept->table().raw(generation_key);
        if (generation.is_number() && generation.unsigned_integer() == cache.generation_) reuse.kept = kept->table();
        keep.drop_values_above();
    }
    if (!reuse.kept) cache.forget();
    write_all(state, &reuse);
    cache.projects_ = std::move(reuse.next_projects);
    cache.templates_.emplace(input_.templates.begin(), input_.templates.end());
    cache.font_catalog_ = input_.font_catalog;
    keep.set(generation_key, ++cache.generation_);
}

void StateSnapshot::write_all(TableWriter& state, Reuse* reuse) const {
    const SnapshotInput& input = input_;
    state.set("protocol_version", protocol_version);
    state.set("theme", editor_core::theme_words.text(input.theme));
    state.set("language", editor_core::language_words.text(input.language));
    state.set("editor_mode", editor_core::editor_mode_words.text(input.mode));
    state.set("spatial_view", input.spatial_view);
    if (input.spatial_project)
        state.set("spatial_project", project_reference_if_present(scene_, *input.spatial_project));
    state.set("spatial_gizmo_mode", editor_core::spatial_gizmo_mode_words.text(input.gizmo_mode));
    state.set("spatial_transform_space", intent::spatial_transform_space_words.text(input.local_transform_space));
    state.set("spatial_helpers_visible", input.spatial_helpers_visible);
    state.set("dismiss_overlays", input.dismiss_overlays);
    state.set("active_tool", editor_core::tool_words.text(input.tool));
    state.set("viewport", [&](TableWriter& viewport) {
        viewport.set("width", input.viewport.width);
        viewport.set("height", input.viewport.height);
        viewport.set("pixels_per_point", input.viewport.pixels_per_point);
        viewport.set("window_controls_inset", input.viewport.window_controls_inset);
    });
    state.set("hub", [&](TableWriter& hub) {
        hub.set("visible", input.hub_visible);
        hub.set("can_return", input.hub_can_return);
        hub.set("recent_documents", [&](TableWriter& list) { append_previews(list, input.recent_documents); });
        hub.set("showcase_projects", [&](TableWriter& list) { append_previews(list, input.showcase_projects); });
    });
    state.set("selection", [&](TableWriter& table) { write_selection(table, scene_, selection_); });
    state.set("spatial_selection",
              [&](TableWriter& table) { write_spatial_selection(table, scene_, spatial_selection_); });
    state.set("scene", [&](TableWriter& scene) {
        scene.set("projects", [&](TableWriter& list) {
            for (const auto& [id, project] : scene_.projects) {
                const auto write_one = [&](TableWriter& table) { write_project(table, id, project); };
                if (!reuse) {
                    list.append(write_one);
                    continue;
                }
                const auto previous = reuse->cache.projects_.find(id);
                const bool unchanged =
                    previous != reuse->cache.projects_.end() && same_project_table(previous->second.project, project);
                const std::string key = intent::reference_string(id);
                list.append(reuse->reuse_or_build(key, unchanged, write_one));
                list.drop_values_above();
                ++(unchanged ? reuse->cache.counts_.projects_reused : reuse->cache.counts_.projects_built);
                reuse->next_projects.insert_or_assign(id, SnapshotCache::KeptProject{project, key});
            }
        });
        scene.set("marks", [&](TableWriter& list) { write_marks(list, scene_.marks); });
    });
    state.set("timeline",
              [&](TableWriter& table) { write_timeline(table, scene_.projects, timeline_, input.waveforms); });
    state.set("export", [&](TableWriter& table) { write_export_status(table, input.export_status); });
    state.set("export_presets", [&](TableWriter& list) { write_export_presets(list, input.export_presets); });
    const auto write_template_list = [&](TableWriter& list) { write_templates(list, input.templates); };
    if (reuse) {
        const auto& kept = reuse->cache.templates_;
        const bool unchanged = kept && std::ranges::equal(*kept, input.templates);
        state.set(templates_key, reuse->reuse_or_build(templates_key, unchanged, write_template_list));
        reuse->keep.drop_values_above();
    } else {
        state.set(templates_key, write_template_list);
    }
    state.set("import_report", [&](TableWriter& table) { write_import_report(table, input.import_report); });
    state.set("generation", [&](TableWriter& table) { write_generation(table, input.generation); });
    state.set("authoring", [&](TableWriter& table) { write_authoring(table, input.authoring); });
    const auto write_fonts = [&](TableWriter& table) { write_font_catalog(table, input.font_catalog); };
    if (reuse) {
        const bool unchanged = reuse->cache.font_catalog_ == input.font_catalog;
        state.set(font_catalog_key, reuse->reuse_or_build(font_catalog_key, unchanged, write_fonts));
        reuse->keep.drop_values_above();
    } else {
        state.set(font_catalog_key, write_fonts);
    }
    state.set_list("system_fonts", input.system_fonts);
    state.set_list("saved_easings", input.saved_easings);
    state.set("motion_presets", [&](TableWriter& list) { write_motion_presets(list, input.motion_presets); });
}

} // namespace corvane::editor::snapshot
