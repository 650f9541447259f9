#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::document {

using namespace json;

// The content id of a mesh is a hash of its text, so any change to how its records are written breaks saved files.

// clang-format off
const Form<TextureWrapping3d>& json_form(Of<TextureWrapping3d>) {
    static constexpr auto form = record<TextureWrapping3d>("TextureWrapping3d",
        defaulted<&TextureWrapping3d::u>("u"),
        defaulted<&TextureWrapping3d::v>("v"));
    return form;
}

const Form<Material3d>& json_form(Of<Material3d>) {
    static constexpr auto form = record<Material3d>("Material3d",
        defaulted<&Material3d::lighting_enabled>("lighting_enabled"),
        defaulted<&Material3d::shading_model>("shading_model"),
        defaulted<&Material3d::metallic>("metallic"),
        defaulted<&Material3d::roughness>("roughness"),
        defaulted<&Material3d::clearcoat>("clearcoat"),
        defaulted<&Material3d::clearcoat_roughness>("clearcoat_roughness"),
        defaulted<&Material3d::reflectivity>("reflectivity"),
        defaulted<&Material3d::transmission>("transmission"),
        defaulted<&Material3d::index_of_refraction>("index_of_refraction"),
        defaulted<&Material3d::thickness>("thickness"),
        defaulted<&Material3d::attenuation_color>("attenuation_color"),
        defaulted<&Material3d::attenuation_distance>("attenuation_distance"),
        defaulted<&Material3d::dispersion>("dispersion"),
        defaulted<&Material3d::subsurface>("subsurface"),
        defaulted<&Material3d::subsurface_color>("subsurface_color"),
        defaulted<&Material3d::iridescence>("iridescence"),
        defaulted<&Material3d::iridescence_thickness>("iridescence_thickness"),
        defaulted<&Material3d::base_color_texture>("base_color_texture"),
        defaulted<&Material3d::metallic_roughness_texture>("metallic_roughness_texture"),
        defaulted<&Material3d::normal_texture>("normal_texture"),
        defaulted<&Material3d::emissive_texture>("emissive_texture"),
        defaulted<&Material3d::occlusion_texture>("occlusion_texture"),
        defaulted<&Material3d::normal_scale>("normal_scale"),
        defaulted<&Material3d::occlusion_strength>("occlusion_strength"),
        defaulted<&Material3d::emissive>("emissive"),
        defaulted<&Material3d::emissive_strength>("emissive_strength"),
        defaulted<&Material3d::glow_radius>("glow_radius"),
        defaulted<&Material3d::glow_intensity>("glow_intensity"),
        defaulted<&Material3d::fresnel_color>("fresnel_color"),
        defaulted<&Material3d::fresnel_strength>("fresnel_strength"),
        defaulted<&Material3d::matcap_texture>("matcap_texture"),
        defaulted<&Material3d::matcap_strength>("matcap_strength"),
        defaulted<&Material3d::matcap_rotation_degrees>("matcap_rotation_degrees"),
        // Written only when single-sided, so that the meshes saved before it keep their content ids.
        omissible<&Material3d::double_sided>("double_sided"),
        // Likewise written only where a model's sampler asked for another wrap.
        omissible<&Material3d::base_color_wrapping>("base_color_wrapping"),
        omissible<&Material3d::metallic_roughness_wrapping>("metallic_roughness_wrapping"),
        omissible<&Material3d::normal_wrapping>("normal_wrapping"),
        omissible<&Material3d::emissive_wrapping>("emissive_wrapping"),
        omissible<&Material3d::occlusion_wrapping>("occlusion_wrapping"));
    return form;
}

const Form<EntityGeometry3d>& json_form(Of<EntityGeometry3d>) {
    static constexpr auto mesh = variant_record<MeshGeometry3d>("EntityGeometry3d::Mesh",
        required<&MeshGeometry3d::asset>("asset"),
        required<&MeshGeometry3d::primitive>("primitive"));
    static constexpr auto form = tagged_by_key(
        plain<ExtrudedGeometry3d>("extruded"),
        plain<PlaneGeometry3d>("plane"),
        plain<SphereGeometry3d>("sphere"),
        with_fields("mesh", mesh));
    return form;
}

const Form<Entity3d>& json_form(Of<Entity3d>) {
    static constexpr auto form = record<Entity3d>("Entity3d",
        defaulted<&Entity3d::geometry>("geometry"),
        defaulted<&Entity3d::position_z>("position_z"),
        defaulted<&Entity3d::rotation_x>("rotation_x"),
        defaulted<&Entity3d::rotation_y>("rotation_y"),
        defaulted<&Entity3d::extrusion_depth>("extrusion_depth"),
        defaulted<&Entity3d::bevel_width>("bevel_width"),
        defaulted<&Entity3d::bevel_segments>("bevel_segments"),
        defaulted<&Entity3d::subdivision_level>("subdivision_level"),
        defaulted<&Entity3d::smooth_normals>("smooth_normals"),
        defaulted<&Entity3d::material>("material"));
    return form;
}

const Form<WireTexture>& json_form(Of<WireTexture>) {
    static constexpr auto form = record<WireTexture>("WireTexture",
        required<&WireTexture::id>("id"),
        required<&WireTexture::format>("format"),
        required<&WireTexture::bytes>("bytes"))
    .checked_by<validate_texture_asset>();
    return form;
}

const Form<MeshVertex3d>& json_form(Of<MeshVertex3d>) {
    static constexpr auto form = record<MeshVertex3d>("MeshVertex3d",
        required<&MeshVertex3d::position>("position"),
        required<&MeshVertex3d::normal>("normal"),
        required<&MeshVertex3d::uv>("uv"),
        required<&MeshVertex3d::tangent>("tangent"));
    return form;
}

const Form<MeshPrimitive3d>& json_form(Of<MeshPrimitive3d>) {
    static constexpr auto form = record<MeshPrimitive3d>("MeshPrimitive3d",
        required<&MeshPrimitive3d::vertices>("vertices"),
        required<&MeshPrimitive3d::indices>("indices"),
        required<&MeshPrimitive3d::material>("material"),
        required<&MeshPrimitive3d::base_color>("base_color"));
    return form;
}

const Form<WireMesh>& json_form(Of<WireMesh>) {
    static constexpr auto form = record<WireMesh>("WireMesh",
        required<&WireMesh::id>("id"),
        required<&WireMesh::name>("name"),
        required<&WireMesh::primitives>("primitives"))
    .checked_by<validate_mesh_asset>();
    return form;
}
// clang-format on

} // namespace corvane::document
