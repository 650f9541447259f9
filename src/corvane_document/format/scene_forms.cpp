#include "corvane_document/format/record_forms.hpp"
#include "corvane_document/fragment/component_validation.hpp"
#include "corvane_document/project/project_validation.hpp"
#include "corvane_document/scene/composition.hpp"
#include "corvane_json/codec/record.hpp"

#include <fmt/format.h>

namespace corvane::document {

using namespace json;

namespace {

template <class Fault>
Result<> in_words(const Result<void, Fault>& verdict) {
    if (verdict) return {};
    return fail(std::string(describe(verdict.error())));
}

/// A file's frame is held to what every edit of a frame asks: nothing draws a project whose frame has no area, and
/// each export of it fails.
Result<> check_frame(const Project& project) {
    const Frame& frame = project.frame;
    if (is_valid_frame(frame)) return {};
    if (!is_finite(frame)) return fail(fmt::format("project \"{}\" has a frame that is not finite", project.name));
    return fail(fmt::format("project \"{}\" has a frame of {} x {}, which encloses no area", project.name,
                            frame.max.x - frame.min.x, frame.max.y - frame.min.y));
}

/// The rules that span a whole project. Effect ids are the one thing that reading repairs.
Result<> settle_project(Project& project) {
    ensure_unique_effect_ids(project.entities);
    CORVANE_TRY(in_words(validate_project_media_tracks(project)));
    CORVANE_TRY(in_words(validate_fill_paint(project.background_paint)));
    if (!is_finite(project.background_color)) return fail(std::string(describe(PaintError::NonFiniteColor)));
    CORVANE_TRY(in_words(validate_project_components(project)));
    CORVANE_TRY(in_words(validate_group_masks(project.groups)));
    CORVANE_TRY(in_words(validate_project_3d(project)));
    return check_frame(project);
}

Result<void, ProjectLinkError> validate_links(const Scene& scene) { return validate_project_chain(scene.projects); }

} // namespace

// clang-format off
const Form<Project>& json_form(Of<Project>) {
    static constexpr auto form = record<Project>("WireProject",
        required<&Project::name>("name"),
        required<&Project::entities>("entities"),
        required<&Project::groups>("groups"),
        required<&Project::hierarchy>("hierarchy"),
        omissible<&Project::components>("components"),
        omissible<&Project::component_instances>("component_instances"),
        required<&Project::frame>("frame"),
        omissible<&Project::next_project>("next_project"),
        required<&Project::background_color>("background_color"),
        omissible<&Project::background_paint>("background_paint"),
        required<&Project::clip_to_bounds>("clip_to_bounds"),
        required<&Project::timeline>("timeline"),
        omissible<&Project::fonts>("fonts"),
        omissible<&Project::media>("media"),
        omissible<&Project::media_tracks>("media_tracks"),
        defaulted<&Project::camera_3d>("camera_3d"),
        defaulted<&Project::render_settings_3d>("render_settings_3d"),
        omissible<&Project::textures_3d>("textures_3d"),
        omissible<&Project::meshes_3d>("meshes_3d"),
        omissible<&Project::entities_3d>("entities_3d"),
        omissible<&Project::lights_3d>("lights_3d"))
    .checked_by<settle_project>();
    return form;
}

const Form<Mark>& json_form(Of<Mark>) {
    static constexpr auto form = record<Mark>("Mark",
        required<&Mark::name>("name"),
        required<&Mark::position>("position"),
        required<&Mark::size>("size"));
    return form;
}

const Form<Scene>& json_form(Of<Scene>) {
    static constexpr auto form = record<Scene>("WireScene",
        defaulted<&Scene::projects>("projects"),
        defaulted<&Scene::marks>("marks"))
    .checked_by<validate_links>();
    return form;
}
// clang-format on

} // namespace corvane::document
