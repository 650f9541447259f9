#pragma once

#include "corvane_document/scene/scene.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace corvane::test {

/// Names the first member in which two scenes differ, so that a failure says where to look.
inline std::string scene_difference(const document::Scene& a, const document::Scene& b) {
    if (!a.marks.equal_in_order(b.marks)) return "marks";
    if (a.projects.size() != b.projects.size()) return "the number of projects";
    for (std::size_t index = 0; index < a.projects.size(); ++index) {
        const auto& [id, first] = a.projects.entry_at(index);
        const auto& [other_id, second] = b.projects.entry_at(index);
        if (id != other_id) {
            std::string names;
            for (const auto* scene : {&a, &b}) {
                names += names.empty() ? " (" : " against";
                for (const auto& [each, project] : scene->projects) names += " '" + project.name + "'";
            }
            return "the order of projects" + names + ")";
        }
        const auto member = [&](std::string_view name, bool same) { return same ? "" : std::string(name); };
        for (const std::string& name :
             {member("name", first.name == second.name), member("entities", first.entities == second.entities),
              member("groups", first.groups == second.groups), member("hierarchy", first.hierarchy == second.hierarchy),
              member("components", first.components == second.components),
              member("component instances", first.component_instances == second.component_instances),
              member("frame", first.frame == second.frame), member("link", first.next_project == second.next_project),
              member("background", first.background_color == second.background_color &&
                                       first.background_paint == second.background_paint &&
                                       first.clip_to_bounds == second.clip_to_bounds),
              member("timeline", first.timeline == second.timeline), member("fonts", first.fonts == second.fonts),
              member("media", first.media == second.media),
              member("media tracks", first.media_tracks.equal_in_order(second.media_tracks)),
              member("camera", first.camera_3d == second.camera_3d),
              member("render settings", first.render_settings_3d == second.render_settings_3d),
              member("textures", first.textures_3d == second.textures_3d),
              member("meshes", first.meshes_3d == second.meshes_3d),
              member("3D states", first.entities_3d == second.entities_3d),
              member("lights", first.lights_3d.equal_in_order(second.lights_3d))})
            if (!name.empty()) return fmt::format("{} of project {}", name, index);
    }
    return "nothing";
}

} // namespace corvane::test
