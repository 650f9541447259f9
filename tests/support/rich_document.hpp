#pragma once

#include "corvane_base/fnv.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include <fmt/format.h>

// A valid document with every record and every case of every variant, spelled out by hand as a file holds it.

namespace corvane::test {

inline std::string replace_all(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

/// Drops white space, and expands `#1f` to a quoted id and the `$names` below to their records.
inline std::string expand_json(std::string_view outline) {
    static constexpr std::pair<std::string_view, std::string_view> shorthands[] = {
        {"$body", R"("position_z":1.0,"rotation_x":2.0,"rotation_y":3.0,"extrusion_depth":4.0,"bevel_width":0.5,
            "bevel_segments":2,"subdivision_level":1,"smooth_normals":false,"material":$material)"},
        {"$box", R"({"rectangle":{"size":$size,"corner_radius":4.0}})"},
        {"$transform", R"({"position":$point,"scale":1.0,"rotation":0.0,"opacity":1.0})"},
        {"$stops", R"([{"offset":0.0,"color":$color},{"offset":1.0,"color":$color}])"},
        {"$path", R"({"subpaths":[{"nodes":[{"position":$point,"in_handle":null,"out_handle":{"x":9.0,"y":8.0}},
            {"position":{"x":50.0,"y":60.0},"in_handle":{"x":7.0,"y":6.0},"out_handle":null}],"closed":true}]})"},
        {"$stroke", R"({"color":$color,"width":2.5,"alignment":"outside","cap":"square","join":"bevel",
            "miter_limit":3.0,"dash_pattern":[4.0,2.0],"dash_offset":-1.0})"},
        {"$material", R"({"lighting_enabled":false,"shading_model":"toon","metallic":0.1,"roughness":0.2,
            "clearcoat":0.3,"clearcoat_roughness":0.4,"reflectivity":0.45,"transmission":0.6,"index_of_refraction":1.7,
            "thickness":0.8,"attenuation_color":$color,"attenuation_distance":900.0,"dispersion":0.01,
            "subsurface":0.02,"subsurface_color":$color,"iridescence":0.03,"iridescence_thickness":300.0,
            "base_color_texture":$abc,"metallic_roughness_texture":null,"normal_texture":null,"emissive_texture":null,
            "occlusion_texture":null,"normal_scale":0.9,"occlusion_strength":0.7,"emissive":$color,
            "emissive_strength":2.0,"glow_radius":3.0,"glow_intensity":4.0,"fresnel_color":$color,
            "fresnel_strength":0.04,"matcap_texture":null,"matcap_strength":0.05,"matcap_rotation_degrees":30.0})"},
        {"$node", R"("transform":{"position":{"x":1.0,"y":2.0},"scale":1.0,"rotation":0.0,"opacity":1.0},"z":0,
            "visible":true,"locked":false)"},
        {"$color", R"({"r":1.0,"g":0.5,"b":0.25,"a":0.75})"},
        {"$point", R"({"x":10.0,"y":20.0})"},
        {"$size", R"({"width":30.0,"height":40.0})"},
        {"$vector", R"({"x":1.0,"y":2.0,"z":3.0})"},
        {"$abc", "16654208175385433931"}, // The content id of the bytes 97, 98, 99.
    };
    std::string text(outline);
    for (const auto& [name, record] : shorthands) text = replace_all(text, name, record);
    std::erase_if(text, [](char byte) { return byte == ' ' || byte == '\n'; });
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at)) {
        text.replace(at, 3, fmt::format(R"("00000000-0000-4000-8000-0000000000{}")", text.substr(at + 1, 2)));
    }
    return text;
}

inline constexpr std::string_view rich_entities = R"({
    #10: {"name":"card","transform":{"position":$point,"scale":2.0,"scale_x":3.0,"scale_y":0.5,"rotation":7.038531e-26,
          "opacity":0.1},"z":-5,"visible":false,"locked":true,"blend_mode":"color_dodge","effects":[
            {"id":#e0,"type":"glow","radius":8.0,"intensity":2.0,"color":$color},
            {"id":#e1,"type":"drop_shadow","offset":$point,"blur_radius":6.0,"spread":1.0,"color":$color},
            {"id":#e2,"type":"layer_blur","radius":3.0},
            {"id":#e3,"type":"background_blur","radius":5.0},
            {"id":#e4,"type":"glass","blur_radius":7.0,"refraction":0.2,"dispersion":0.3,"tint":$color},
            {"id":#e5,"type":"displacement","amount":$point},
            {"id":#e6,"type":"bulge","center":{"x":0.5,"y":0.25},"radius":90.0,"strength":-0.5}],
          "kind":{"shape":{"geometry":$box,"fill":{"color":$color,"paint":{"type":"linear_gradient","start":$point,
            "end":{"x":0.0,"y":0.0},"stops":$stops}},"stroke":$stroke,"stroke_reveal":0.5}}},
    #11: {"name":"arc",$node,"kind":{"shape":{"geometry":{"arc":{"center":$point,"radii":$size,
            "start_angle_degrees":15.0,"sweep_angle_degrees":-90.0,"inner_radius":0.5}},"fill":{"color":$color},
            "stroke":null,"stroke_reveal":1.0}}},
    #12: {"name":"star",$node,"kind":{"shape":{"geometry":{"star":{"center":$point,"outer_radius":9.0,
            "inner_radius":4.0,"point_count":6,"rotation_degrees":12.0}},"fill":null,"stroke":null,"stroke_reveal":1.0}}},
    #13: {"name":"line",$node,"kind":{"shape":{"geometry":{"line":{"from":$point,"to":{"x":0.0,"y":-0.0}}},
            "fill":null,"stroke":null,"stroke_reveal":1.0}}},
    #14: {"name":"path",$node,"kind":{"shape":{"geometry":{"path":$path},"fill":null,"stroke":null,
            "stroke_reveal":1.0}}},
    #15: {"name":"poster",$node,"kind":{"image":{"bytes":[0,17,255],"format":"web_p","intrinsic_size":$size,
            "display_size":{"width":3.0,"height":4.0},"opacity":0.9}}},
    #16: {"name":"title",$node,"kind":{"text":{"content":"Héllo\n\"you\"","style":{"font_family":"Inter",
            "font_weight":700,"font_style":"italic","font_size":24.0,"line_height":30.0,"letter_spacing":0.5,
            "alignment":"justified","fill":$color,"stroke":$stroke,"opacity":0.8},"sizing":"auto_height",
            "display_size":$size}}}})";

inline constexpr std::string_view rich_groups = R"(
    #20: {"name":"stack","transform":$transform,"visible":true,"locked":true,
          "clip":{"geometry":{"ellipse":{"size":$size}},"transform":$transform},
          "masks":[{"id":#a0,"kind":"alpha","geometry":{"polygon":{"points":[$point,{"x":0.0,"y":5.0},{"x":7.0,"y":0.0}]}},
            "transform":$transform,"opacity":0.5},
            {"id":#a1,"kind":"vector","geometry":$box,"transform":$transform,"opacity":1.0}],
          "children":[{"entity":#10},{"entity":#11},{"entity":#12},{"entity":#13},{"entity":#14},{"entity":#15},
            {"group":#22}]},
    #22: {"name":"units","transform":$transform,"visible":false,"locked":false,
          "role":{"type":"text_motion_units","source_entity":#16,"granularity":"word"},"children":[{"entity":#16}]})";

inline constexpr std::string_view rich_clips = R"({
    #30: {"name":"travel","target":{"entity":#10},"phase":"in","cohort":{"id":#c0,"name":"together"},
          "anchor":"bottom_left","motion_path":{"geometry":$path,"positioning":"absolute",
            "orientation":{"mode":"follow","offset_radians":0.5},"easing":{"steps":{"count":4,"position":"start"}}},
          "start_seconds":1e-6,"duration_seconds":2.0,"repeat_period_seconds":0.5,"fill":{"before":true,"after":false},
          "repeat":{"count":"infinite","alternate":true},"tracks":[
            {"id":#40,"property":"opacity","blend":"multiply","keyframes":[
              {"id":#50,"position":0.0,"value":{"scalar":0.25},"easing":{"cubic_bezier":{"x1":0.1,"y1":0.2,"x2":0.3,"y2":1.4}}},
              {"id":#51,"position":1.0,"value":{"scalar":1.0},"easing":"linear"}]},
            {"id":#41,"property":{"effect":{"effect":#e1,"parameter":"drop_shadow_color"}},"blend":"replace",
              "keyframes":[{"id":#52,"position":0.5,"value":{"color":$color},"easing":"linear"}]}]},
    #31: {"name":"words","target":{"entity":#16},"phase":"out","anchor":"center",
          "text_transition":{"blur_radius":10.0,"motion_scale":2.0,"delay":0.1,"settle_start":0.6},
          "text_reveal":{"appearance":"type_off","reverse":true,"exit":true,"unit_duration":0.2,"stagger":0.05,
            "distance":20.0,"blur_radius":6.0},
          "start_seconds":0.0,"duration_seconds":3.0,"repeat_period_seconds":null,"fill":{"before":false,"after":true},
          "repeat":{"count":{"finite":3},"alternate":false},"tracks":[
            {"id":#42,"property":"visibility","blend":"replace",
              "keyframes":[{"id":#53,"position":0.0,"value":{"bool":true},"easing":"linear"}]},
            {"id":#43,"property":"text_content","blend":"replace",
              "keyframes":[{"id":#54,"position":0.0,"value":{"text":"one"},"easing":"linear"},
                {"id":#55,"position":1.0,"value":{"text":"two"},"easing":"linear"}]},
            {"id":#44,"property":"text_transition","blend":"replace",
              "keyframes":[{"id":#56,"position":0.0,"value":{"text_transition":"blur_slide"},"easing":"linear"}]},
            {"id":#45,"property":"text_transition_displacement","blend":"replace","keyframes":[
              {"id":#57,"position":0.0,"value":{"text_transition_displacement":"both"},"easing":"linear"}]},
            {"id":#46,"property":"text_counter","blend":"replace","keyframes":[
              {"id":#58,"position":0.0,"value":{"integer":-3},"easing":"linear"},
              {"id":#59,"position":1.0,"value":{"counter":{"number":84.5,"format":{"prefix":"€","suffix":"k",
                "decimals":2,"use_grouping":true,"minimum_integer_digits":3}}},"easing":"linear"}]}]},
    #32: {"name":"morph","target":{"entity":#14},"phase":"loop","anchor":"top",
          "motion_path":{"geometry":$path,"positioning":"relative","orientation":{"mode":"fixed"},"easing":"linear"},
          "start_seconds":0.0,"duration_seconds":1.0,"repeat_period_seconds":null,"fill":{"before":false,"after":false},
          "repeat":{"count":"once","alternate":false},"tracks":[{"id":#47,"property":"path_geometry","blend":"replace",
            "keyframes":[{"id":#5a,"position":0.0,"value":{"path":$path},"easing":"linear"}]}]},
    #33: {"name":"wipe","target":{"group":#20},"phase":"custom","anchor":"center","start_seconds":0.0,
          "duration_seconds":1.0,"repeat_period_seconds":null,"fill":{"before":false,"after":false},
          "repeat":{"count":"once","alternate":false},"tracks":[
            {"id":#48,"property":{"mask":{"mask":#a0,"parameter":"rotation"}},"blend":"add",
              "keyframes":[{"id":#5b,"position":0.0,"value":{"scalar":1.5},"easing":"linear"}]}]}})";

inline constexpr std::string_view rich_media = R"(
    "media":[{"id":$abc,"metadata":{"kind":"video","name":"reel","duration_seconds":4.0,"container":"mp4",
      "codec":"h264","dimensions":{"width":640,"height":360},"audio":{"sample_rate_hz":48000,"channels":2},
      "provenance":{"source_name":"reel.mp4","source_uri":"file:reel.mp4","importer":"probe"}},"bytes":[97,98,99]}],
    "media_tracks":{#60:{"name":"reel","asset":$abc,"entity":#15,"playback":{"start_seconds":0.5,
      "trim_start_seconds":1.0,"trim_end_seconds":3.0,"playback_rate":2.0,"end_behavior":"freeze","muted":true,
      "volume":0.1},"solo":true}})";

inline constexpr std::string_view rich_mesh_primitives = R"([{"vertices":[
    {"position":$vector,"normal":{"x":0.0,"y":0.0,"z":1.0},"uv":[0.0,1e-7],"tangent":[1.0,0.0,0.0,-1.0]}],
    "indices":[0,0,0],"material":$material,"base_color":$color}])";

inline constexpr std::string_view rich_stage_3d = R"(
    "camera_3d":{"enabled":true,"position":{"x":5.0,"y":6.0,"z":700.0},"target":$vector,"field_of_view_degrees":50.0,
      "near":0.2,"far":5000.0},
    "render_settings_3d":{"exposure_stops":0.5,"bloom_enabled":false,"bloom_threshold":2.0,"bloom_intensity":3.0,
      "bloom_radius":4.0,"ambient_occlusion":0.1,"soft_shadows":true,"vignette":0.2,"saturation":1.1,"contrast":1.2,
      "hue_degrees":-30.0,"brightness":0.3,"chromatic_aberration":5.0,"noise":0.4,"pixel_size":6.0,
      "screen_space_reflections":true,"reflection_intensity":0.6,"reflection_max_distance":70.0,
      "screen_space_global_illumination":true,"global_illumination_intensity":1.3,"global_illumination_radius":9.0,
      "global_illumination_samples":24,"temporal_antialiasing":true,"temporal_feedback":0.9,"volumetric_lighting":true,
      "volumetric_density":0.01,"volumetric_intensity":1.4,"volumetric_anisotropy":-0.5,
      "volumetric_max_distance":800.0,"environment_intensity":1.5,"environment_rotation_degrees":90.0,
      "environment_texture":$abc,"depth_of_field_enabled":true,"focus_distance":500.0,"focus_range":60.0,
      "depth_of_field_radius":7.0})";

/// The layers, clips and media of the rich document, as a copy of them would be.
inline std::string rich_fragment_text() {
    return expand_json(fmt::format(R"({{"version":1,"roots":[{{"group":#20}}],"entities":{},
        "entities_3d":{{#12:{{"geometry":"plane",$body}},#16:{{"geometry":"extruded",$body}}}},"groups":{{{}}},
        "animations":{},{}}})",
                                   rich_entities, rich_groups, rich_clips, rich_media));
}

inline std::string rich_document_text() {
    std::string text = R"({"version":1,"scene":{"projects":{
      #01: {"name":"first","entities":@entities,
        #17: {"name":"dot",$node,"kind":{"shape":{"geometry":$box,"fill":null,"stroke":null,"stroke_reveal":1.0}}}},
        "groups":{@groups,
          #21: {"name":"copy","transform":$transform,"visible":true,"locked":false,"children":[{"entity":#17}]}},
        "hierarchy":[{"group":#20},{"group":#21}],
        "components":{#70:{"name":"dot","content":{"version":1,"roots":[{"entity":#18}],"entities":{
          #18: {"name":"dot",$node,"kind":{"shape":{"geometry":$box,"fill":null,"stroke":null,"stroke_reveal":1.0}}}},
          "groups":{},"animations":{}}}},
        "component_instances":{#71:{"component":#70,"root_group":#21,"mapping":{"roots":[{"entity":#17}],
          "entities":{#18:#17},"effects":{},"masks":{},"groups":{},"animations":{},"media_tracks":{},"cohorts":{},
          "tracks":{},"keyframes":{}},"style_overrides":{
            #18:{"fill":{"mode":"value","value":{"color":$color}},"stroke":{"mode":"clear"},"opacity":0.5}}}},
        "frame":{"min":{"x":0.0,"y":0.0},"max":{"x":640.0,"y":360.0}},"next_project":#02,"background_color":$color,
        "background_paint":{"type":"radial_gradient","center":$point,"radius":100000.0,"stops":$stops},
        "clip_to_bounds":false,
        "timeline":{"settings":{"duration_seconds":4.0,"frames_per_second":29.97,"playback":"ping_pong"},"clips":@clips},
        "fonts":[{"id":$abc,"family":"Inter","weight":700,"style":"oblique","bytes":[97,98,99]}],@media,@stage,
        "textures_3d":[{"id":$abc,"format":"radiance_hdr","bytes":[97,98,99]}],
        "meshes_3d":[{"id":@mesh_id,"name":"speck","primitives":@primitives}],
        "entities_3d":{#10:{"geometry":{"mesh":{"asset":@mesh_id,"primitive":0}},$body},#11:{"geometry":"extruded",$body},
          #12:{"geometry":"plane",$body},#14:{"geometry":"sphere",$body}},
        "lights_3d":{#80:{"name":"key","kind":"spot","enabled":false,"color":$color,"intensity":500.0,
          "position":{"x":4.0,"y":5.0,"z":6.0},"direction":$vector,"range":900.0,"inner_angle_degrees":10.0,
          "outer_angle_degrees":20.0,"area_width":30.0,"area_height":40.0,"casts_shadows":false,
          "shadow_map_resolution":512,"shadow_bias":0.001,"shadow_normal_bias":0.5,"shadow_softness":2}}},
      #02: {"name":"second","entities":{},"groups":{},"hierarchy":[],
        "frame":{"min":{"x":720.0,"y":0.0},"max":{"x":1360.0,"y":360.0}},"background_color":$color,
        "clip_to_bounds":true,"timeline":{"settings":{"duration_seconds":5.0,"frames_per_second":60.0,
        "playback":"once"},"clips":{}},@second_stage}},
      "marks":{#90:{"name":"intro","position":$point,"size":12.0}}}})";

    const std::string mesh_id =
        std::to_string(fnv1a(expand_json(fmt::format(R"(["speck",{}])", rich_mesh_primitives))));
    const std::string second_stage = replace_all(std::string(rich_stage_3d), "$abc", "null");
    const std::pair<std::string_view, std::string_view> sections[] = {
        {"@entities", rich_entities.substr(0, rich_entities.size() - 1)}, // Left open for one more.
        {"@groups", rich_groups},
        {"@clips", rich_clips},
        {"@media", rich_media},
        {"@stage", rich_stage_3d},
        {"@second_stage", second_stage},
        {"@mesh_id", mesh_id},
        {"@primitives", rich_mesh_primitives},
    };
    for (const auto& [name, section] : sections) text = replace_all(text, name, section);
    return expand_json(text);
}

} // namespace corvane::test
