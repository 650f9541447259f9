#include "corvane_editor/operations/imports.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_document/media/asset_list.hpp"
#include "corvane_document/project/picture_box.hpp"
#include "corvane_document/project/project_validation.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/dispatch/project_rework.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_editor/handlers/project_intents.hpp"
#include "corvane_intent/playback.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace corvane::editor {
namespace {

using namespace document;

constexpr std::uint32_t max_image_side = 16384;
// 2^-52 seconds: the shortest trim that a media of any positive length can keep.
constexpr double shortest_media_seconds = 2.220446049250313e-16;
constexpr double shortest_trim_seconds = 0.001;

bool in_edit_mode(const EditorApplication& app) { return app.settings.mode == editor_core::EditorMode::Edit; }

struct Placement {
    Size size;
    Position position;
};

/// Fits the picture into the frame and centres it; pictures are never enlarged.
Placement fit_and_centre(const Project& project, std::uint32_t width, std::uint32_t height) {
    const float fw = std::max(project.frame.width(), 1.0f), fh = std::max(project.frame.height(), 1.0f);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float s = std::min({fw / w, fh / h, 1.0f});
    return {{w * s, h * s}, {(fw - w * s) / 2, (fh - h * s) / 2}};
}

Entity picture_entity(const Project& project, std::string name, SharedBytes bytes, ImageFormat format,
                      std::uint32_t width, std::uint32_t height) {
    const Placement placement = fit_and_centre(project, width, height);
    const Size intrinsic{static_cast<float>(width), static_cast<float>(height)};
    Entity entity = new_image_entity({std::move(bytes), format, intrinsic, placement.size});
    entity.name = std::move(name);
    entity.transform.position = placement.position;
    return entity;
}

Size pixel_size(const ImportedImage& image) {
    return {static_cast<float>(image.width), static_cast<float>(image.height)};
}

bool has_pictures(const MediaAsset& asset) { return asset.metadata.kind != MediaKind::Audio; }

bool usable_poster(const std::optional<MediaPoster>& poster) {
    return poster && !poster->bytes.empty() && poster->width > 0 && poster->height > 0;
}

bool record_now(EditorApplication& app, SceneOperation operation) {
    if (!invert_scene_operation(app.scene(), operation)) return false;
    apply_history_command(app, history::RecordSeparate{std::move(operation)});
    return true;
}

bool any_track_plays(const Scene& scene, ContentID asset) {
    return std::ranges::any_of(scene.projects.values(), [&](const Project& project) {
        return std::ranges::any_of(project.media_tracks.values(),
                                   [&](const MediaTrack& track) { return track.asset == asset; });
    });
}

/// Keeps the trimmed length when the new media is long enough, and at least a millisecond of it otherwise.
void refit_trim(MediaPlayback& playback, double media_seconds) {
    const double shortest = std::min(std::max(media_seconds, shortest_media_seconds), shortest_trim_seconds);
    const double start = std::min(playback.trim_start_seconds, std::max(media_seconds - shortest, 0.0));
    const double end = std::max(
        std::min(playback.trim_end_seconds - playback.trim_start_seconds + start, media_seconds), shortest + start);
    playback.trim_start_seconds = start;
    playback.trim_end_seconds = end;
}

MediaRefusal refusal_of(MediaAssetError error) {
    if (error == MediaAssetError::ContentIdCollision) return {MediaRefusal::Reason::HeldAsOtherKind, {}};
    return {MediaRefusal::Reason::NotTaken, std::string(describe(error))};
}

bool checked_tracks(const Project& project, std::optional<MediaRefusal>& refusal) {
    const auto checked = validate_project_media_tracks(project);
    if (!checked) refusal = refusal_of(checked.error());
    return checked.has_value();
}

} // namespace

bool add_imported_image(EditorApplication& app, ImportedImage image) {
    if (!in_edit_mode(app) || utf8::is_blank(image.name) || image.bytes.empty()) return false;
    if (image.width < 1 || image.width > max_image_side || image.height < 1 || image.height > max_image_side)
        return false;
    const auto id = selected_project(app, app.scene());
    if (!id) return false;
    const EntityID entity_id = app.environment.ids.next<EntityID>();
    Entity entity = picture_entity(app.scene().projects.at(*id), std::move(image.name), std::move(image.bytes),
                                   image.format, image.width, image.height);
    if (!record_now(app, EditProject{*id, AddEntity{entity_id, std::move(entity)}})) return false;
    select_only(app, editor_core::LayerItem{*id, entity_id});
    bring_project_into_view(app, *id);
    return true;
}

double timeline_seconds_of(const MediaAsset& asset) {
    return std::min(asset.metadata.duration_seconds, intent::max_timeline_seconds);
}

Result<void, MediaRefusal> add_imported_media(EditorApplication& app, ImportedMedia media) {
    using enum MediaRefusal::Reason;
    if (!in_edit_mode(app)) return fail(MediaRefusal{NotInEditMode, {}});
    const auto id = selected_project(app, app.scene());
    if (!id) return fail(MediaRefusal{NoProject, {}});
    const bool pictures = has_pictures(media.asset);
    if (pictures && !usable_poster(media.poster)) return fail(MediaRefusal{NotTaken, "the media has no poster"});
    const ContentID asset_id = media.asset.id;
    std::optional<EntityID> poster;
    std::optional<MediaRefusal> refusal;
    const bool changed = rework_project_now(app, *id, [&](Project& copy) {
        if (auto added = share_media_asset(copy.media, media.asset); !added) {
            refusal = refusal_of(added.error());
            return false;
        }
        // A shared asset may have been measured otherwise when it came; the track plays what the project holds.
        const double duration = timeline_seconds_of(*find_asset(copy.media, asset_id));
        if (pictures) {
            poster = app.environment.ids.next<EntityID>();
            copy.entities.insert(*poster, picture_entity(copy, media.name, media.poster->bytes, media.poster->format,
                                                         media.poster->width, media.poster->height));
            copy.hierarchy.push_back(*poster);
        }
        MediaTrack track{.name = media.name, .asset = asset_id, .entity = poster};
        track.playback.trim_end_seconds = duration;
        copy.media_tracks.insert(app.environment.ids.next<MediaTrackID>(), std::move(track));
        auto& settings = copy.timeline.edit().settings;
        settings.duration_seconds = std::max(settings.duration_seconds, duration);
        return checked_tracks(copy, refusal);
    });
    if (!changed) return fail(refusal.value_or(MediaRefusal{NotTaken, {}}));
    if (!media.waveform.empty()) app.waveform_cache[asset_id] = std::move(media.waveform);
    if (poster) {
        select_only(app, editor_core::LayerItem{*id, *poster});
    } else {
        select_only(app, *id);
    }
    bring_project_into_view(app, *id);
    return {};
}

Result<void, MediaRefusal> replace_media_asset(EditorApplication& app, ProjectID project_id, MediaTrackID track_id,
                                               ImportedMedia media) {
    using enum MediaRefusal::Reason;
    const Project* project = app.scene().projects.find(project_id);
    const MediaTrack* track = project ? project->media_tracks.find(track_id) : nullptr;
    if (!track) return fail(MediaRefusal{NoProject, {}});
    if (has_pictures(media.asset) != track->entity.has_value()) return fail(MediaRefusal{WrongKind, {}});
    const ContentID old_asset = track->asset;
    const ContentID new_asset = media.asset.id;
    std::optional<MediaRefusal> refusal;
    const bool changed = rework_project_now(app, project_id, [&](Project& copy) {
        if (auto added = share_media_asset(copy.media, media.asset); !added) {
            refusal = refusal_of(added.error());
            return false;
        }
        MediaTrack& replaced = copy.media_tracks.at(track_id);
        replaced.asset = new_asset;
        refit_trim(replaced.playback, find_asset(copy.media, new_asset)->metadata.duration_seconds);
        if (replaced.entity) {
            Entity* shown = copy.entities.find(*replaced.entity);
            if (!shown || !shown->image() || !usable_poster(media.poster)) {
                refusal = refusal_of(MediaAssetError::InvalidVisualTarget);
                return false;
            }
            show_picture_in_box(copy, *replaced.entity, media.poster->bytes, media.poster->format,
                                {static_cast<float>(media.poster->width), static_cast<float>(media.poster->height)});
        }
        const bool still_played = std::ranges::any_of(
            copy.media_tracks.values(), [&](const MediaTrack& other) { return other.asset == old_asset; });
        if (old_asset != new_asset && !still_played) take_media_asset(copy.media, old_asset);
        return checked_tracks(copy, refusal);
    });
    if (!changed) return fail(refusal.value_or(MediaRefusal{NotTaken, {}}));
    // Another track, here or in another project, may still play the old media and show its waveform.
    if (old_asset != new_asset && !any_track_plays(app.scene(), old_asset)) app.waveform_cache.erase(old_asset);
    if (!media.waveform.empty()) app.waveform_cache[new_asset] = std::move(media.waveform);
    return {};
}

bool replace_image_asset(EditorApplication& app, ProjectID project_id, EntityID entity_id, ImportedImage image) {
    if (!in_edit_mode(app) || image.bytes.empty()) return false;
    if (image.width < 1 || image.width > max_image_side || image.height < 1 || image.height > max_image_side)
        return false;
    const Project* project = app.scene().projects.find(project_id);
    const Entity* entity = project ? project->entities.find(entity_id) : nullptr;
    if (!entity || !entity->image()) return false;
    // A video's poster follows its media; it is replaced with the media.
    if (std::ranges::any_of(project->media_tracks.values(),
                            [&](const MediaTrack& track) { return track.entity == entity_id; }))
        return false;
    return rework_project_now(app, project_id, [&](Project& copy) {
        show_picture_in_box(copy, entity_id, std::move(image.bytes), image.format, pixel_size(image));
        return true;
    });
}

bool apply_imported_font(EditorApplication& app, FontAsset font) {
    if (!in_edit_mode(app)) return false;
    const auto id = selected_project(app, app.scene());
    if (!id) return false;
    std::optional<EntityID> text;
    const editor_core::SelectionItem primary = editor_core::primary_item(app.selection);
    if (const auto* layer = std::get_if<editor_core::LayerItem>(&primary)) {
        const Entity* entity =
            layer->node.entity() ? app.scene().projects.at(*id).entities.find(*layer->node.entity()) : nullptr;
        if (entity && entity->text()) text = layer->node.entity();
    }
    if (!add_project_font(app, *id, text, std::move(font))) return false;
    bring_project_into_view(app, *id);
    return true;
}

bool add_project_font(EditorApplication& app, ProjectID project_id, std::optional<EntityID> text, FontAsset font) {
    const Project* project = app.scene().projects.find(project_id);
    if (!project) return false;
    const std::string family = font.family;
    const std::uint16_t weight = font.weight;
    const FontStyle style = font.style;
    if (!find_asset(project->fonts, font.id)) {
        if (!record_now(app, EditProject{project_id, AddFont{std::move(font)}})) return false;
    }
    const Entity* entity = text ? app.scene().projects.at(project_id).entities.find(*text) : nullptr;
    if (entity && entity->text()) {
        TextStyle restyled = entity->text()->style;
        restyled.font_family = family;
        restyled.font_weight = weight;
        restyled.font_style = style;
        if (restyled != entity->text()->style) record_now(app, EditProject{project_id, SetTextStyle{*text, restyled}});
    }
    return true;
}

bool insert_imported_fragment(EditorApplication& app, ImportedProject imported) {
    Project& project = imported.project;
    const Frame frame = project.frame;
    if (!in_edit_mode(app) || utf8::is_blank(project.name) || !is_finite(frame)) return false;
    if (!(frame.max.x > frame.min.x && frame.max.y > frame.min.y)) return false;
    const Position corner = new_project_corner(app.scene());
    project.frame = {corner, {corner.x + frame.width(), corner.y + frame.height()}};
    project.next_project.reset();
    const ProjectID id = app.environment.ids.next<ProjectID>();
    const std::size_t index = app.scene().projects.size();
    if (!record_now(app, InsertProject{std::move(project), id, index, std::nullopt})) return false;
    select_only(app, id);
    const std::uint64_t previous = app.import_report ? app.import_report->generation : 0;
    app.import_report = std::move(imported.report);
    app.import_report->generation = previous == 0 || previous == UINT64_MAX ? 1 : previous + 1;
    return true;
}

void insert_generated_project(EditorApplication& app) {
    const auto awaited = std::exchange(app.generation.awaited, std::nullopt);
    if (!awaited) return;
    snapshot::GenerationStatus& status = app.generation.status;
    if (app.scene().projects.contains(awaited->project)) {
        status.state = "finished";
        status.message = fmt::format("Created an editable project with {} {}", awaited->layer_count,
                                     awaited->layer_count == 1 ? "layer" : "layers");
        app.pending_selection = awaited->project;
        frame_project_in_view(app, awaited->project);
        return;
    }
    status.state = "failed";
    status.message = "Could not add the generated project to the document";
    status.diagnostics.push_back({"insert_failed", "The retained project operation was rejected"});
}

} // namespace corvane::editor
