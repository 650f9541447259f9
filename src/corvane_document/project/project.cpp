#include "corvane_document/project/project.hpp"

namespace corvane::document {
namespace {

template <class Map>
bool equal_in_order(const Cow<Map>& first, const Cow<Map>& second) {
    return first.shares_with(second) || first->equal_in_order(*second);
}

} // namespace

// Defined here so that the many files that copy projects do not each compile these.
Project::Project() = default;
Project::Project(const Project&) = default;
Project::Project(Project&&) noexcept = default;
Project& Project::operator=(const Project&) = default;
Project& Project::operator=(Project&&) noexcept = default;
Project::~Project() = default;

bool Project::operator==(const Project& other) const {
    return name == other.name && entities == other.entities && groups == other.groups && hierarchy == other.hierarchy &&
           equal_in_order(components, other.components) &&
           equal_in_order(component_instances, other.component_instances) && frame == other.frame &&
           next_project == other.next_project && background_color == other.background_color &&
           background_paint == other.background_paint && clip_to_bounds == other.clip_to_bounds &&
           timeline == other.timeline && fonts == other.fonts && media == other.media &&
           media_tracks.equal_in_order(other.media_tracks) && camera_3d == other.camera_3d &&
           render_settings_3d == other.render_settings_3d && textures_3d == other.textures_3d &&
           meshes_3d == other.meshes_3d && entities_3d == other.entities_3d &&
           lights_3d.equal_in_order(other.lights_3d);
}

Project new_project(std::string name, Frame frame) {
    Project project;
    project.name = std::move(name);
    project.frame = frame;
    return project;
}

WireFill project_background_fill(const Project& project) {
    WireFill fill{project.background_color, project.background_paint};
    if (!validate_wire_fill(fill)) fill.paint = SolidPaint{};
    return fill;
}

} // namespace corvane::document
