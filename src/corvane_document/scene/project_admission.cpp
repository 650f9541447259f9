#include "corvane_document/scene/project_admission.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/fragment/fragment_validation.hpp"
#include "corvane_document/media/asset_list.hpp"
#include "corvane_document/project/instance_validation.hpp"
#include "corvane_document/project/project_validation.hpp"
#include "corvane_document/scene/refusal.hpp"

#include <algorithm>

namespace corvane::document {
namespace {

using enum SceneOperationError::Kind;
using std::ranges::all_of;

bool has_valid_clip(const Group& group) { return !group.clip || validate_group_clip(*group.clip); }

SceneResult<void> validate_nodes(const EntityMap& entities, const GroupMap& groups) {
    if (!validate_group_masks(groups)) return refuse(InvalidGroupMasks);
    if (!all_of(entities.values(), validate_entity_paint_and_effects)) return refuse(InvalidPaint);
    if (!all_of(groups.values(), has_valid_clip)) return refuse(InvalidPaint);
    if (!all_of(entities.values(), validate_entity_kind_content)) return refuse(InvalidStroke);
    if (!all_of(entities.values(), validate_entity_geometry)) return refuse(InvalidGeometry);
    return refuse_unless(all_of(groups.values(), [](const Group& group) { return is_finite(group.transform); }),
                         InvalidGeometry);
}

bool has_finite_clips(const ClipMap& clips) {
    return all_of(clips.values(), [](const AnimationClip& clip) { return is_finite(clip); });
}

template <class Value>
bool is_shared_with(const Scene& scene, const Project& project, Cow<Value> Project::*member) {
    return std::ranges::any_of(scene.projects.values(),
                               [&](const Project& held) { return (held.*member).shares_with(project.*member); });
}

/// Validating an asset hashes its payload; comparing it with one that shares the payload costs nothing.
template <class Asset, class Validate>
bool has_valid_assets(const Scene& scene, const std::vector<Asset>& assets, std::vector<Asset> Project::*list,
                      Validate validate) {
    return all_of(assets, [&](const Asset& asset) {
        const auto holds_asset = [&](const Project& held) {
            const Asset* namesake = find_asset(held.*list, asset.id);
            return namesake && *namesake == asset;
        };
        return std::ranges::any_of(scene.projects.values(), holds_asset) || validate(asset);
    });
}

SceneResult<void> validate_assets(const Scene& scene, const Project& project) {
    if (!has_valid_assets(scene, project.fonts, &Project::fonts, validate_font_asset)) return refuse(InvalidFont);
    if (!has_valid_assets(scene, project.media, &Project::media, check_media_asset)) return refuse(InvalidMedia);
    return refuse_unless(has_valid_assets(scene, project.textures_3d, &Project::textures_3d, validate_texture_asset) &&
                             has_valid_assets(scene, project.meshes_3d, &Project::meshes_3d, validate_mesh_asset),
                         Invalid3dState);
}

SceneResult<void> validate_timeline(const Scene& scene, const Project& project) {
    if (is_shared_with(scene, project, &Project::timeline)) return {};
    const auto& [settings, clips] = *project.timeline;
    if (!all_finite(settings.duration_seconds, settings.frames_per_second)) return refuse(InvalidTimelineSettings);
    return refuse_unless(has_finite_clips(clips), InvalidClip);
}

bool has_valid_definitions(const Scene& scene, const Project& project) {
    const auto is_valid_definition = [&](const ComponentDefinition& definition) {
        const DocumentFragment& content = definition.content;
        return !utf8::is_blank(definition.name) && validate_document_fragment(content) &&
               validate_nodes(content.entities, content.groups) && has_finite_clips(content.animations) &&
               has_valid_assets(scene, content.media, &Project::media, check_media_asset);
    };
    return is_shared_with(scene, project, &Project::components) ||
           all_of(project.components->values(), is_valid_definition);
}

} // namespace

SceneResult<void> validate_incoming_project(const Scene& scene, ProjectID id, const Project& project) {
    CORVANE_TRY(validate_nodes(project.entities, project.groups));
    if (!validate_project_media_tracks(project)) return refuse(InvalidMedia);
    if (!is_valid_frame(project.frame)) return refuse(InvalidProjectFrame, id);
    if (!is_finite(project.background_color) || !validate_fill_paint(project.background_paint))
        return refuse(InvalidPaint);
    CORVANE_TRY(validate_timeline(scene, project));
    CORVANE_TRY(validate_assets(scene, project));
    if (!validate_project_3d(project)) return refuse(Invalid3dState);
    return refuse_unless(has_valid_definitions(scene, project) && validate_component_instances(project),
                         InvalidComponents);
}

} // namespace corvane::document
