#pragma once

#include "corvane_base/cow.hpp"
#include "corvane_document/media/font_asset.hpp"
#include "corvane_document/media/media_track.hpp"
#include "corvane_document/media/mesh_asset.hpp"
#include "corvane_document/media/texture_asset.hpp"
#include "corvane_document/types/animation_clip.hpp"
#include "corvane_document/types/camera_3d.hpp"
#include "corvane_document/types/component.hpp"
#include "corvane_document/types/entity.hpp"
#include "corvane_document/types/entity_3d.hpp"
#include "corvane_document/types/group.hpp"
#include "corvane_document/types/light_3d.hpp"
#include "corvane_document/types/render_settings_3d.hpp"

#include <optional>
#include <string>
#include <vector>

namespace corvane::document {

/// One canvas with its content and animation. Cheap to copy: payloads, meshes, the timeline and the components are
/// shared until one copy writes to them.
struct Project {
    std::string name;
    EntityMap entities;
    GroupMap groups;
    std::vector<HierarchyNode> hierarchy; ///< The root list, in stacking order.
    Cow<ComponentMap> components;
    Cow<ComponentInstanceMap> component_instances;
    Frame frame;
    std::optional<ProjectID> next_project; ///< The project that plays after this one in a composition.
    Color background_color = opaque_white;
    FillPaint background_paint;
    bool clip_to_bounds = true;
    Cow<Timeline> timeline;
    std::vector<FontAsset> fonts;
    std::vector<MediaAsset> media;
    MediaTrackMap media_tracks;
    Camera3d camera_3d;
    RenderSettings3d render_settings_3d;
    std::vector<WireTexture> textures_3d;
    std::vector<WireMesh> meshes_3d;
    Entity3dMap entities_3d;
    LightMap lights_3d;

    Project();
    Project(const Project&);
    Project(Project&&) noexcept;
    Project& operator=(const Project&);
    Project& operator=(Project&&) noexcept;
    ~Project();

    /// Ignores the order of `entities`, `groups` and `entities_3d`, and respects every other order.
    bool operator==(const Project& other) const;
};

Project new_project(std::string name, Frame frame);

/// The background as a fill; a gradient that cannot be drawn falls back to the plain colour.
WireFill project_background_fill(const Project& project);

} // namespace corvane::document
