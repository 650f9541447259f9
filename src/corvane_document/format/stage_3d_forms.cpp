#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/record.hpp"

namespace corvane::document {

using namespace json;

// clang-format off
const Form<Camera3d>& json_form(Of<Camera3d>) {
    static constexpr auto form = record<Camera3d>("Camera3d",
        defaulted<&Camera3d::enabled>("enabled"),
        defaulted<&Camera3d::position>("position"),
        defaulted<&Camera3d::target>("target"),
        defaulted<&Camera3d::field_of_view_degrees>("field_of_view_degrees"),
        defaulted<&Camera3d::near>("near"),
        defaulted<&Camera3d::far>("far"));
    return form;
}

const Form<RenderSettings3d>& json_form(Of<RenderSettings3d>) {
    static constexpr auto form = record<RenderSettings3d>("RenderSettings3d",
        defaulted<&RenderSettings3d::exposure_stops>("exposure_stops"),
        defaulted<&RenderSettings3d::bloom_enabled>("bloom_enabled"),
        defaulted<&RenderSettings3d::bloom_threshold>("bloom_threshold"),
        defaulted<&RenderSettings3d::bloom_intensity>("bloom_intensity"),
        defaulted<&RenderSettings3d::bloom_radius>("bloom_radius"),
        defaulted<&RenderSettings3d::ambient_occlusion>("ambient_occlusion"),
        defaulted<&RenderSettings3d::soft_shadows>("soft_shadows"),
        defaulted<&RenderSettings3d::vignette>("vignette"),
        defaulted<&RenderSettings3d::saturation>("saturation"),
        defaulted<&RenderSettings3d::contrast>("contrast"),
        defaulted<&RenderSettings3d::hue_degrees>("hue_degrees"),
        defaulted<&RenderSettings3d::brightness>("brightness"),
        defaulted<&RenderSettings3d::chromatic_aberration>("chromatic_aberration"),
        defaulted<&RenderSettings3d::noise>("noise"),
        defaulted<&RenderSettings3d::pixel_size>("pixel_size"),
        defaulted<&RenderSettings3d::screen_space_reflections>("screen_space_reflections"),
        defaulted<&RenderSettings3d::reflection_intensity>("reflection_intensity"),
        defaulted<&RenderSettings3d::reflection_max_distance>("reflection_max_distance"),
        defaulted<&RenderSettings3d::screen_space_global_illumination>("screen_space_global_illumination"),
        defaulted<&RenderSettings3d::global_illumination_intensity>("global_illumination_intensity"),
        defaulted<&RenderSettings3d::global_illumination_radius>("global_illumination_radius"),
        defaulted<&RenderSettings3d::global_illumination_samples>("global_illumination_samples"),
        defaulted<&RenderSettings3d::temporal_antialiasing>("temporal_antialiasing"),
        defaulted<&RenderSettings3d::temporal_feedback>("temporal_feedback"),
        defaulted<&RenderSettings3d::volumetric_lighting>("volumetric_lighting"),
        defaulted<&RenderSettings3d::volumetric_density>("volumetric_density"),
        defaulted<&RenderSettings3d::volumetric_intensity>("volumetric_intensity"),
        defaulted<&RenderSettings3d::volumetric_anisotropy>("volumetric_anisotropy"),
        defaulted<&RenderSettings3d::volumetric_max_distance>("volumetric_max_distance"),
        defaulted<&RenderSettings3d::environment_intensity>("environment_intensity"),
        defaulted<&RenderSettings3d::environment_rotation_degrees>("environment_rotation_degrees"),
        defaulted<&RenderSettings3d::environment_texture>("environment_texture"),
        defaulted<&RenderSettings3d::depth_of_field_enabled>("depth_of_field_enabled"),
        defaulted<&RenderSettings3d::focus_distance>("focus_distance"),
        defaulted<&RenderSettings3d::focus_range>("focus_range"),
        defaulted<&RenderSettings3d::depth_of_field_radius>("depth_of_field_radius"));
    return form;
}

const Form<Light3d>& json_form(Of<Light3d>) {
    static constexpr auto form = record<Light3d>("Light3d",
        defaulted<&Light3d::name>("name"),
        defaulted<&Light3d::kind>("kind"),
        defaulted<&Light3d::enabled>("enabled"),
        defaulted<&Light3d::color>("color"),
        defaulted<&Light3d::intensity>("intensity"),
        defaulted<&Light3d::position>("position"),
        defaulted<&Light3d::direction>("direction"),
        defaulted<&Light3d::range>("range"),
        defaulted<&Light3d::inner_angle_degrees>("inner_angle_degrees"),
        defaulted<&Light3d::outer_angle_degrees>("outer_angle_degrees"),
        defaulted<&Light3d::area_width>("area_width"),
        defaulted<&Light3d::area_height>("area_height"),
        defaulted<&Light3d::casts_shadows>("casts_shadows"),
        defaulted<&Light3d::shadow_map_resolution>("shadow_map_resolution"),
        defaulted<&Light3d::shadow_bias>("shadow_bias"),
        defaulted<&Light3d::shadow_normal_bias>("shadow_normal_bias"),
        defaulted<&Light3d::shadow_softness>("shadow_softness"));
    return form;
}
// clang-format on

} // namespace corvane::document
