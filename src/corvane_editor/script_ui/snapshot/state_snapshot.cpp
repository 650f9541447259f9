#include "corvane_editor/script_ui/snapshot/state_snapshot.hpp"

#include "corvane_editor/script_ui/snapshot/animation_values.hpp"
#include "corvane_editor/script_ui/snapshot/reference_text.hpp"
#include "corvane_editor/script_ui/snapshot/scene_snapshot.hpp"
#include "corvane_editor/script_ui/snapshot/selection_snapshot.hpp"
#include "corvane_editor/script_ui/snapshot/timeline_snapshot.hpp"
#include "corvane_intent/reference.hpp"
#include "corvane_intent/script_words.hpp"

#include <cmath>
#include <unordered_set>

namespace corvane::editor::snapshot {
namespace {

using ui_script::LuaValue;
using ui_script::TableWriter;

constexpr std::int64_t protocol_version = 1;
constexpr const char* generation_key = "generation";
constexpr const char* templates_key = "templates";
constexpr const char* font_catalog_key = "font_catalog";
constexpr const char* clip_list_prefix = "clips:";
constexpr const char* clip_rows_prefix = "clip_rows:";
constexpr const char* layers_prefix = "layers:";
constexpr const char* stacks_prefix = "stacks:";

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

/// What the clip rows show beyond their clips: each target's name, the stack it belongs to, and whether the clip is
/// one of an overlapping lifecycle pair.
std::unordered_map<document::ClipID, std::string> clip_context(const document::Project& project) {
    const ClipStacks stacks(project);
    const std::unordered_set<document::ClipID> conflicts = lifecycle_conflicts(project);
    std::unordered_map<document::ClipID, std::string> context;
    context.reserve(project.timeline->clips.size());
    for (const auto& [id, clip] : project.timeline->clips) {
        const NamedNode stack = stacks.of(clip.target);
        std::string shown(target_name(project, clip.target));
        shown.append(1, '\n').append(ReferenceText(stack.node).view()).append(1, '\n').append(stack.name);
        shown.append(1, conflicts.contains(id) ? '!' : '-');
        context.emplace(id, std::move(shown));
    }
    return context;
}

} // namespace

/// The tables of the previous frame that this frame may show again, and where this frame's go.
struct StateSnapshot::Reuse {
    SnapshotCache& cache;
    DeferredTables& deferred;
    std::optional<ui_script::LuaTable> kept; ///< Absent when the last `keep` cannot be trusted.
    TableWriter& keep;
    std::unordered_map<document::ProjectID, SnapshotCache::KeptProject> next_projects;
    /// The projects whose whole table this frame shows again.
    std::unordered_set<document::ProjectID> unchanged_projects;
    /// The projects whose copy in the cache stays the copy for the next frame.
    std::vector<document::ProjectID> carried_over;
    /// The hub's lists are as the cache holds them.
    bool recent_documents_unchanged = false;
    bool showcase_projects_unchanged = false;

    /// Pushes the kept table under `key` when `unchanged` and there is one, or else the one `write` builds; either
    /// way it goes to `keep` too. The caller stores the value and pops it. True when the kept table was taken.
    template <class Write>
    std::pair<LuaValue, bool> reuse_or_build(const std::string& key, bool unchanged, Write&& write) {
        if (unchanged && kept) {
            const LuaValue value = kept->raw(key.c_str());
            if (value.is_table()) {
                keep.set(TableWriter::Key::text(key.c_str()), value);
                return {value, true};
            }
        }
        keep.set(TableWriter::Key::text(key.c_str()), write);
        return {keep.value().table().raw(key.c_str()), false};
    }

    std::optional<ui_script::LuaTable> kept_table(const std::string& key) const {
        if (!kept) return std::nullopt;
        const LuaValue value = kept->raw(key.c_str());
        return value.is_table() ? std::optional(value.table()) : std::nullopt;
    }

    /// The project's table, the one kept when the project did not change. Otherwise its rows are written as they
    /// are read, and the layers panel's rows are the ones kept while the layers show the same.
    void append_project(TableWriter& list, document::ProjectID id, const document::Project& project) {
        const std::string key = intent::reference_string(id);
        const auto previous = cache.projects_.find(id);
        const document::Project* before = previous == cache.projects_.end() ? nullptr : previous->second.project.get();
        const bool unchanged = before && same_project_table(*before, project);
        const std::string layers_key = layers_prefix + key;
        const bool same_layers = before && same_hierarchy_rows(*before, project);
        const auto layers = [&](TableWriter& table, const std::function<LuaValue()>& push) {
            if (same_layers && kept) {
                const LuaValue value = kept->raw(layers_key.c_str());
                if (value.is_table()) {
                    keep.set(TableWriter::Key::text(layers_key.c_str()), value);
                    table.set("layers", value);
                    table.drop_values_above();
                    return;
                }
            }
            const LuaValue value = push();
            keep.set(TableWriter::Key::text(layers_key.c_str()), value);
            table.set("layers", value);
            table.drop_values_above();
        };
        const ProjectPartWriters parts{layers};
        std::shared_ptr<const document::Project> shown =
            unchanged ? nullptr : std::make_shared<const document::Project>(project);
        const auto [table, reused] = reuse_or_build(
            key, unchanged, [&](TableWriter& table) { write_project(table, id, project, &parts, &deferred, shown); });
        if (reused) {
            if (const auto kept_layers = kept_table(layers_key))
                keep.set(TableWriter::Key::text(layers_key.c_str()), kept_layers->value());
        }
        list.append(table);
        list.drop_values_above();
        ++(reused ? cache.counts_.projects_reused : cache.counts_.projects_built);
        if (reused) unchanged_projects.insert(id);
        // An unchanged project keeps its copy once the frame has succeeded, and a failed frame must leave the cache
        // as it was.
        next_projects.insert_or_assign(id, SnapshotCache::KeptProject{shown, key, std::nullopt});
        if (unchanged) carried_over.push_back(id);
    }

    /// The timeline's clip rows: the list of the last frame while neither the clips nor what they show of their
    /// targets changed, and otherwise each row of the last frame whose clip and context did not change.
    void set_clips(TableWriter& timeline, document::ProjectID id, const document::Project& project) {
        const auto previous = cache.projects_.find(id);
        const bool known = previous != cache.projects_.end() && previous->second.clip_context;
        std::unordered_map<document::ClipID, std::string> context;
        bool unchanged = false;
        // What a row shows of its target comes from the names and the tree, so while those and the clips stay the
        // same, as while a layer is dragged or a project plays, so does every row.
        if (known && (unchanged_projects.contains(id) || (previous->second.project->timeline == project.timeline &&
                                                          same_hierarchy_rows(*previous->second.project, project)))) {
            context = *previous->second.clip_context;
            unchanged = true;
        } else {
            context = clip_context(project);
            unchanged = known && previous->second.project->timeline == project.timeline &&
                        *previous->second.clip_context == context;
        }
        const std::string reference = intent::reference_string(id);
        const std::string key = clip_list_prefix + reference;
        const std::string rows_key = clip_rows_prefix + reference;
        const std::optional<ui_script::LuaTable> kept_rows = kept_table(rows_key);
        const document::Project* before = known ? previous->second.project.get() : nullptr;
        const auto* before_context = known ? &*previous->second.clip_context : nullptr;
        TableWriter next_rows(timeline.value().state());
        const auto rows = [&](TableWriter& list, document::ClipID clip_id, const document::AnimationClip& clip,
                              const std::function<void(TableWriter&, const char*)>& place) {
            // The list's shared tables lie on the stack above it, so each row pops only what it pushed.
            const ReferenceText row_key(clip_id);
            if (before && kept_rows && same_clip_row(*before, *before_context, context, clip_id, clip)) {
                const LuaValue row = kept_rows->raw(row_key.c_str());
                if (row.is_table()) {
                    next_rows.set(TableWriter::Key::text(row_key.c_str()), row);
                    list.append_top();
                    ++cache.counts_.clip_rows_reused;
                    return;
                }
                list.pop_top();
            }
            place(next_rows, row_key.c_str());
            next_rows.value().table().raw(row_key.c_str());
            list.append_top();
        };
        const auto write_rows = [&](TableWriter& list) { append_clip_rows(list, id, project, rows, &deferred); };
        const auto [list, reused] = reuse_or_build(key, unchanged, write_rows);
        if (!reused) ui_script::attach_finder(list, clip_finder(project));
        timeline.set("clips", list);
        if (reused && kept_rows) {
            keep.set(TableWriter::Key::text(rows_key.c_str()), kept_rows->value());
        } else {
            keep.set(TableWriter::Key::text(rows_key.c_str()), next_rows.value());
        }
        // The stacks follow the clips: kept with them, made afresh with them.
        const std::string stacks_key = stacks_prefix + reference;
        const std::optional<ui_script::LuaTable> kept_stacks = reused ? kept_table(stacks_key) : std::nullopt;
        const LuaValue stacks = kept_stacks
                                    ? kept_stacks->value()
                                    : ui_script::push_lazy_list(timeline.value().state(), clip_stack_rows(project));
        keep.set(TableWriter::Key::text(stacks_key.c_str()), stacks);
        timeline.set("stacks", stacks);
        timeline.drop_values_above();
        if (const auto entry = next_projects.find(id); entry != next_projects.end())
            entry->second.clip_context = std::move(context);
    }

    /// A clip's row shows the clip and its context, and nothing else of the project.
    static bool same_clip_row(const document::Project& before,
                              const std::unordered_map<document::ClipID, std::string>& before_context,
                              const std::unordered_map<document::ClipID, std::string>& context, document::ClipID id,
                              const document::AnimationClip& clip) {
        const document::AnimationClip* old = before.timeline->clips.find(id);
        if (!old || !(*old == clip)) return false;
        const auto old_shown = before_context.find(id);
        const auto shown = context.find(id);
        return old_shown != before_context.end() && shown != context.end() && old_shown->second == shown->second;
    }
};

Result<> StateSnapshot::check() const {
    CORVANE_TRY(check_snapshot_viewport(input_.viewport));
    CORVANE_TRY(check_hub_previews(input_.recent_documents, input_.showcase_projects));
    return check_snapshot_playback(timeline_.time, timeline_.rate);
}

void StateSnapshot::write(TableWriter& state) const {
    DeferredTables deferred(state.value().state());
    write_all(state, nullptr, &deferred);
}

void StateSnapshot::write_whole(TableWriter& state) const { write_all(state, nullptr, nullptr); }

void StateSnapshot::write_keeping(TableWriter& state, const LuaValue* kept, TableWriter& keep) const {
    if (!cache_) return write(state);
    SnapshotCache& cache = *cache_;
    DeferredTables deferred(state.value().state());
    Reuse reuse{cache, deferred, std::nullopt, keep, {}};
    if (kept && kept->is_table()) {
        const LuaValue generation = kept->table().raw(generation_key);
        if (generation.is_number() && generation.unsigned_integer() == cache.generation_) reuse.kept = kept->table();
        keep.drop_values_above();
    }
    if (!reuse.kept) cache.forget();
    write_all(state, &reuse, &deferred);
    for (const document::ProjectID id : reuse.carried_over)
        reuse.next_projects.at(id).project = std::move(cache.projects_.at(id).project);
    cache.projects_ = std::move(reuse.next_projects);
    cache.templates_.emplace(input_.templates.begin(), input_.templates.end());
    cache.font_catalog_ = input_.font_catalog;
    const auto kept_previews = [](std::span<const PreviewMetadata> previews) {
        std::vector<SnapshotCache::KeptPreview> kept;
        kept.reserve(previews.size());
        for (const PreviewMetadata& preview : previews)
            kept.push_back({std::string(preview.id), std::string(preview.name), std::string(preview.file_name),
                            preview.width, preview.height, preview.duration_seconds});
        return kept;
    };
    if (!reuse.recent_documents_unchanged) cache.recent_documents_ = kept_previews(input_.recent_documents);
    if (!reuse.showcase_projects_unchanged) cache.showcase_projects_ = kept_previews(input_.showcase_projects);
    keep.set(generation_key, ++cache.generation_);
}

void StateSnapshot::write_all(TableWriter& state, Reuse* reuse, DeferredTables* deferred) const {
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
    state.set("open_export", input.open_export);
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
        hub.set("showcase_loading", input.hub_showcase_loading);
        // The lists change only as documents are opened and saved and as the showcase arrives.
        const auto set_previews = [&](TableWriter::Key field, std::span<const PreviewMetadata> previews,
                                      std::optional<std::vector<SnapshotCache::KeptPreview>> SnapshotCache::*kept,
                                      bool Reuse::*unchanged) {
            const auto write = [&](TableWriter& list) { append_previews(list, previews); };
            if (!reuse) return hub.set(field, write);
            const auto same = [](const SnapshotCache::KeptPreview& old, const PreviewMetadata& now) {
                return old.id == now.id && old.name == now.name && old.file_name == now.file_name &&
                       old.width == now.width && old.height == now.height &&
                       old.duration_seconds == now.duration_seconds;
            };
            const auto& shown = reuse->cache.*kept;
            reuse->*unchanged = shown && std::ranges::equal(*shown, previews, same);
            const std::string key = std::string("hub.") + field.c_str();
            hub.set(field, reuse->reuse_or_build(key, reuse->*unchanged, write).first);
            hub.drop_values_above();
        };
        set_previews("recent_documents", input.recent_documents, &SnapshotCache::recent_documents_,
                     &Reuse::recent_documents_unchanged);
        set_previews("showcase_projects", input.showcase_projects, &SnapshotCache::showcase_projects_,
                     &Reuse::showcase_projects_unchanged);
    });
    state.set("selection", [&](TableWriter& table) { write_selection(table, scene_, selection_); });
    state.set("spatial_selection",
              [&](TableWriter& table) { write_spatial_selection(table, scene_, spatial_selection_); });
    state.set("scene", [&](TableWriter& scene) {
        scene.set("projects", [&](TableWriter& list) {
            for (const auto& [id, project] : scene_.projects) {
                if (reuse) {
                    reuse->append_project(list, id, project);
                } else {
                    list.append([&](TableWriter& table) { write_project(table, id, project, nullptr, deferred); });
                }
            }
        });
        scene.set("marks", [&](TableWriter& list) { write_marks(list, scene_.marks); });
    });
    state.set("timeline", [&](TableWriter& table) {
        if (!reuse) return write_timeline(table, scene_.projects, timeline_, input.waveforms, {}, deferred);
        write_timeline(
            table, scene_.projects, timeline_, input.waveforms,
            [&](TableWriter& timeline, document::ProjectID id, const document::Project& project) {
                reuse->set_clips(timeline, id, project);
            },
            deferred);
    });
    state.set("export", [&](TableWriter& table) { write_export_status(table, input.export_status); });
    state.set("export_presets", [&](TableWriter& list) { write_export_presets(list, input.export_presets); });
    const auto write_template_list = [&](TableWriter& list) { write_templates(list, input.templates); };
    if (reuse) {
        const auto& kept = reuse->cache.templates_;
        const bool unchanged = kept && std::ranges::equal(*kept, input.templates);
        state.set(templates_key, reuse->reuse_or_build(templates_key, unchanged, write_template_list).first);
        reuse->keep.drop_values_above();
    } else {
        state.set(templates_key, write_template_list);
    }
    state.set("import_report", [&](TableWriter& table) { write_import_report(table, input.import_report); });
    state.set("generation", [&](TableWriter& table) { write_generation(table, input.generation); });
    state.set("authoring", [&](TableWriter& table) { write_authoring(table, input.authoring); });
    state.set("autosave", [&](TableWriter& table) { write_authoring(table, input.autosave); });
    const auto write_fonts = [&](TableWriter& table) { write_font_catalog(table, input.font_catalog); };
    if (reuse) {
        const bool unchanged = reuse->cache.font_catalog_ == input.font_catalog;
        state.set(font_catalog_key, reuse->reuse_or_build(font_catalog_key, unchanged, write_fonts).first);
        reuse->keep.drop_values_above();
    } else {
        state.set(font_catalog_key, write_fonts);
    }
    state.set_list("system_fonts", input.system_fonts);
    state.set_list("saved_easings", input.saved_easings);
    state.set("motion_presets", [&](TableWriter& list) { write_motion_presets(list, input.motion_presets); });
}

} // namespace corvane::editor::snapshot
