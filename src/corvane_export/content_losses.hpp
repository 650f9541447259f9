#pragma once

#include "corvane_document/project/parent_index.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_export/export_events.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the vector formats leave out of a project, as both the SVG and the Lottie warnings name it.

namespace corvane::exporting {

/// The kinds of the warnings of content that a vector format leaves out; a code means the same in both formats.
enum ContentLossKind : std::uint8_t {
    GroupMaskLoss = 10,
    BlendModeLoss,
    StrokeRevealLoss,
    TextRevealLoss,
    CounterLoss,
    TextChangeLoss,
    PathMorphLoss,
    CornerRadiusLoss,
    SizeLoss,
    LetterSpacingLoss,
    LineHeightLoss,
    TextColorLoss,
    TextOutlineLoss,
    MediaTrackLoss,
    MeshLoss,
};

/// The groups above `entity` whose masks it is drawn through, outermost first.
std::vector<const document::Group*> masking_groups(const document::Project& project,
                                                   const document::ParentIndex& parents, document::EntityID entity);

/// "group mask of 'Portal' on 'Room' is omitted" and then `suffix`, naming every group of `groups`.
std::string group_mask_message(std::span<const document::Group* const> groups, std::string_view entity,
                               std::string_view suffix);

/// The media tracks that a vector file leaves out, pictures and sound, each named in track order with `suffix`.
struct MediaTrackLosses {
    /// Tracks of sound alone, which have no entity.
    std::vector<ExportWarning> sound;
    /// Tracks of pictures, by the entity that shows them: it keeps the poster.
    std::unordered_map<document::EntityID, std::vector<ExportWarning>> pictures;
};
MediaTrackLosses media_track_losses(const document::Project& project, std::string_view suffix);

/// Whether the entity is drawn only in the 3D scene: an imported mesh, whose 2D shape holds its place and draws
/// nothing. A vector file leaves it out, where a flattened extrusion, plane or sphere keeps its 2D shape.
bool drawn_only_in_3d(const document::Project& project, document::EntityID entity);

/// "3D mesh 'Teapot' is omitted" and then `suffix`.
ExportWarning mesh_loss(const std::string& entity_name, document::EntityID entity, std::string_view suffix);

} // namespace corvane::exporting
