#include "corvane_export/content_losses.hpp"

#include <fmt/format.h>

#include <ranges>

namespace corvane::exporting {

using namespace document;

std::vector<const Group*> masking_groups(const Project& project, const ParentIndex& parents, EntityID entity) {
    std::vector<const Group*> groups;
    for (const GroupID id : parents.ancestry_of(HierarchyNode(entity)).groups | std::views::reverse) {
        const Group* group = project.groups.find(id);
        if (group && !group->masks.empty()) groups.push_back(group);
    }
    return groups;
}

std::string group_mask_message(std::span<const Group* const> groups, std::string_view entity, std::string_view suffix) {
    std::string names;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i) names += i + 1 == groups.size() ? " and " : ", ";
        names += fmt::format("'{}'", groups[i]->name);
    }
    const bool several = groups.size() > 1;
    return fmt::format("group mask{} of {} on '{}' {} omitted{}", several ? "s" : "", names, entity,
                       several ? "are" : "is", suffix);
}

MediaTrackLosses media_track_losses(const Project& project, std::string_view suffix) {
    MediaTrackLosses losses;
    for (const MediaTrack& track : project.media_tracks.values()) {
        const Entity* entity = track.entity ? project.entities.find(*track.entity) : nullptr;
        if (!entity) {
            losses.sound.push_back(
                {fmt::format("audio track '{}' is omitted{}", track.name, suffix), std::nullopt, MediaTrackLoss});
            continue;
        }
        // An imported video's entity is named as its track is.
        const std::string on = entity->name == track.name ? "" : fmt::format(" on '{}'", entity->name);
        losses.pictures[*track.entity].push_back(
            {fmt::format("media track '{}'{} is omitted{}; its poster is shown", track.name, on, suffix), *track.entity,
             MediaTrackLoss});
    }
    return losses;
}

bool drawn_only_in_3d(const Project& project, EntityID entity) {
    const Entity3d* state = project.entities_3d.find(entity);
    return state && std::holds_alternative<MeshGeometry3d>(state->geometry);
}

ExportWarning mesh_loss(const std::string& entity_name, EntityID entity, std::string_view suffix) {
    return {fmt::format("3D mesh '{}' is omitted{}", entity_name, suffix), entity, MeshLoss};
}

} // namespace corvane::exporting
