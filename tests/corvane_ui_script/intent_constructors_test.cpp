#include "intent_fixture.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>
#include <ranges>
#include <set>

namespace corvane::ui_script {
namespace {

// Each row: the constructor, what it built, and the intent's name when the decoder gives another.
constexpr std::string_view constructor_rows = R"lua({
    { "undo", intent.undo() },
    { "redo", intent.redo() },
    { "set_tool", intent.set_tool("pen") },
    { "set_spatial_gizmo_mode", intent.set_spatial_gizmo_mode("rotate") },
    { "set_spatial_transform_space", intent.set_spatial_transform_space("local") },
    { "set_spatial_helpers_visible", intent.set_spatial_helpers_visible(true) },
    { "set_editor_mode", intent.set_editor_mode("animate") },
    { "toggle_theme", intent.toggle_theme() },
    { "set_language", intent.set_language("fr") },
    { "start_window_drag", intent.start_window_drag() },
    { "open_document", intent.open_document() },
    { "show_project_hub", intent.show_project_hub() },
    { "hide_project_hub", intent.hide_project_hub() },
    { "open_recent_document", intent.open_recent_document("recent-1") },
    { "instantiate_showcase_project", intent.instantiate_showcase_project("neon-title") },
    { "save_document", intent.save_document() },
    { "save_document_as", intent.save_document_as() },
    { "export_review_package", intent.export_review_package() },
    { "import_image", intent.import_image() },
    { "import_mesh_3d", intent.import_mesh_3d() },
    { "import_material_texture_3d", intent.import_material_texture_3d(P, E, "base_color") },
    { "clear_material_texture_3d", intent.clear_material_texture_3d(P, E, "normal") },
    { "import_environment_3d", intent.import_environment_3d(P) },
    { "clear_environment_3d", intent.clear_environment_3d(P) },
    { "import_media", intent.import_media() },
    { "import_font", intent.import_font() },
    { "load_font_catalog", intent.load_font_catalog() },
    { "download_font", intent.download_font({ id = "inter", family = "Inter", subset = "latin" }, 400, "italic") },
    { "import_svg", intent.import_svg() },
    { "import_figma_bundle", intent.import_figma_bundle() },
    { "instantiate_template", intent.instantiate_template("lower-third") },
    { "instantiate_template_with_replacements", intent.instantiate_template_with_replacements("lower-third",
        { { slot = "title", kind = "text", text = "Hello" }, { slot = "accent", kind = "color", color = white } }) },
    { "start_export", intent.start_export(valid.export) },
    { "cancel_export", intent.cancel_export() },

    { "create_project", intent.create_project() },
    { "create_project_with_size", intent.create_project_with_size("Square", 1080, 1080) },
    { "generate_project", intent.generate_project(valid.generation) },
    { "create_mark", intent.create_mark() },
    { "add_primitive", intent.add_primitive("star") },
    { "add_3d_primitive", intent.add_3d_primitive(P, "sphere") },
    { "select_project", intent.select_project(P) },
    { "select_camera_3d", intent.select_camera_3d(P) },
    { "select_light_3d", intent.select_light_3d(P, L) },
    { "set_project_name", intent.set_project_name(P, "Intro") },
    { "set_project_size", intent.set_project_size(P, 1920, 1080) },
    { "set_project_background", intent.set_project_background(P, "linear_gradient", white, black, 90) },
    { "select_entity", intent.select_entity(P, E) },
    { "select_component_group", intent.select_component_group(P, G) },
    { "toggle_component_selection", intent.toggle_component_selection(P, item) },
    { "create_component_group", intent.create_component_group(P, G) },
    { "create_component_from_selection", intent.create_component_from_selection("Badge") },
    { "instantiate_component", intent.instantiate_component(P, "component:c") },
    { "rename_component_definition", intent.rename_component_definition(P, "component:c", "Card") },
    { "detach_component_instance", intent.detach_component_instance(P, "component_instance:i") },
    { "synchronize_component_instance", intent.synchronize_component_instance(P, "component_instance:i") },
    { "capture_component_style_override", intent.capture_component_style_override(P, "component_instance:i", E) },
    { "reset_component_style_override", intent.reset_component_style_override(P, "component_instance:i") },
    { "move_component_tree_item", intent.move_component_tree_item(P, item, group_item, "inside") },
    { "move_component_tree_items", intent.move_component_tree_items(P, { item }, group_item, "before") },
    { "rename_component_tree_item", intent.rename_component_tree_item(P, item, "Logo") },
    { "set_component_tree_item_visibility", intent.set_component_tree_item_visibility(P, item, false) },
    { "set_component_tree_item_locked", intent.set_component_tree_item_locked(P, item, true) },

    { "group_selection", intent.group_selection() },
    { "ungroup_selection", intent.ungroup_selection() },
    { "move_selection_in_layer_order", intent.move_selection_in_layer_order("front") },
    { "copy_selection", intent.copy_selection() },
    { "cut_selection", intent.cut_selection() },
    { "paste_selection", intent.paste_selection() },
    { "duplicate_selection", intent.duplicate_selection() },
    { "delete_selection", intent.delete_selection() },
    { "align_selection", intent.align_selection("left", "project") },
    { "distribute_selection", intent.distribute_selection("vertical") },
    { "set_text_content", intent.set_text_content(P, E, "Hello") },
    { "set_text_typography", intent.set_text_typography(P, E, 32, 40) },
    { "set_text_color", intent.set_text_color(P, E, white) },
    { "set_text_opacity", intent.set_text_opacity(P, E, 0.5) },
    { "set_text_box_size", intent.set_text_box_size(P, E, 300, 80) },
    { "set_text_fit_content", intent.set_text_fit_content(P, E, true) },
    { "set_text_style_properties", intent.set_text_style_properties(P, E, valid.text_style) },
    { "set_text_sizing_mode", intent.set_text_sizing_mode(P, E, "auto_width") },

    { "set_entity_transform_properties", intent.set_entity_transform_properties(P, E, valid.transform) },
    { "set_shape_geometry_properties", intent.set_shape_geometry_properties(P, E, valid.star) },
    { "set_shape_appearance_properties", intent.set_shape_appearance_properties(P, E, valid.appearance) },
    { "set_shape_fill_paint", intent.set_shape_fill_paint(P, E, valid.fill) },
    { "set_image_properties", intent.set_image_properties(P, E, valid.image) },
    { "set_media_track_properties", intent.set_media_track_properties(P, "media_track:m", valid.media) },
    { "replace_media", intent.replace_media(P, "media_track:m") },
    { "replace_image", intent.replace_image(P, E) },
    { "add_entity_effect", intent.add_entity_effect(P, E, "glow") },
    { "remove_entity_effect", intent.remove_entity_effect(P, E, "effect:f") },
    { "set_layer_blur_effect", intent.set_layer_blur_effect(P, E, "effect:f", 12) },
    { "set_glow_effect", intent.set_glow_effect(P, E, "effect:f", valid.glow) },
    { "set_drop_shadow_effect", intent.set_drop_shadow_effect(P, E, "effect:f", valid.shadow) },
    { "animate_effect_parameter", intent.animate_effect_parameter(P, E, "effect:f", "drop_shadow_color") },

    { "set_entity_3d_properties", intent.set_entity_3d_properties(P, E, valid.solid) },
    { "add_light_3d", intent.add_light_3d(P, "area") },
    { "set_camera_3d_properties", intent.set_camera_3d_properties(P, valid.camera) },
    { "set_render_settings_3d", intent.set_render_settings_3d(P, valid.render) },
    { "remove_light_3d", intent.remove_light_3d(P, L) },
    { "set_light_3d_properties", intent.set_light_3d_properties(P, L, valid.light) },

    { "apply_animation_preset", intent.apply_animation_preset("pop") },
    { "apply_animation_preset", intent.apply_animation_preset("pop", { seconds = 0.1 }),
        "apply_animation_preset_to_selection" },
    { "apply_animation_preset_grouped", intent.apply_animation_preset_grouped("fade_in", P, A) },
    { "save_motion_preset", intent.save_motion_preset(P, { A }, "Bounce") },
    { "apply_motion_preset", intent.apply_motion_preset("user-1") },
    { "set_motion_preset_favorite", intent.set_motion_preset_favorite("user-1", true) },
    { "delete_motion_preset", intent.delete_motion_preset("user-1") },
    { "apply_text_motion_preset", intent.apply_text_motion_preset("type_on", "grapheme", "forward") },
    { "add_text_content_animation", intent.add_text_content_animation("Hello", "World", 1) },
    { "add_text_counter_animation", intent.add_text_counter_animation(valid.counter) },
    { "begin_animation_preset_drag", intent.begin_animation_preset_drag("shake") },
    { "begin_text_interpolation_drag", intent.begin_text_interpolation_drag() },

    { "add_property_animation", intent.add_property_animation("opacity") },
    { "add_visibility_cue", intent.add_visibility_cue(true, { seconds = 0.2 }) },
    { "create_path_morph", intent.create_path_morph() },
    { "capture_path_morph", intent.capture_path_morph() },
    { "set_playhead", intent.set_playhead(1.5) },
    { "toggle_playback", intent.toggle_playback() },
    { "set_playback_rate", intent.set_playback_rate(2) },
    { "set_looping", intent.set_looping(true) },
    { "set_timeline_duration", intent.set_timeline_duration(P, 10) },

    { "add_keyframe", intent.add_keyframe(P, A, T, 0.5) },
    { "remove_keyframe", intent.remove_keyframe(P, A, T, K) },
    { "set_keyframe_time", intent.set_keyframe_time(P, A, T, K, 0.25) },
    { "set_keyframes_time", intent.set_keyframes_time(P,
        { { animation = A, track = T, keyframe = K, time_seconds = 1 } }) },
    { "remove_keyframes", intent.remove_keyframes(P, { { animation = A, track = T, keyframe = K } }) },
    { "set_keyframe_scalar", intent.set_keyframe_scalar(P, A, T, K, 3) },
    { "set_keyframe_visibility", intent.set_keyframe_visibility(P, A, T, K, true) },
    { "set_keyframe_text", intent.set_keyframe_text(P, A, T, K, "Hi") },
    { "set_keyframe_text_transition", intent.set_keyframe_text_transition(P, A, T, K, "blur_slide") },
    { "set_text_interpolation_displacement", intent.set_text_interpolation_displacement(P, A, "both") },
    { "set_text_interpolation_parameters", intent.set_text_interpolation_parameters(P, A, valid.interpolation) },
    { "chain_text_interpolation", intent.chain_text_interpolation(P, A) },
    { "set_keyframe_counter", intent.set_keyframe_counter(P, A, T, K, 42.5) },
    { "set_keyframe_color", intent.set_keyframe_color(P, A, T, K, white) },
    { "set_keyframe_easing", intent.set_keyframe_easing(P, A, T, K, "ease_in") },
    { "set_keyframe_cubic_bezier", intent.set_keyframe_cubic_bezier(P, A, T, K,
        { x1 = 0.2, y1 = 1.5, x2 = 0.3, y2 = 1 }), "set_keyframe_easing" },
    { "set_keyframe_steps", intent.set_keyframe_steps(P, A, T, K, 4, "start"), "set_keyframe_easing" },

    { "set_animation_clip_timing", intent.set_animation_clip_timing(P, A, 0, 2) },
    { "split_animation_scale_axes", intent.split_animation_scale_axes(P, A) },
    { "set_animation_clips_timing", intent.set_animation_clips_timing(P,
        { { animation = A, start_seconds = 0, duration_seconds = 1 } }) },
    { "set_animation_clip_properties", intent.set_animation_clip_properties(P, A, valid.clip) },
    { "set_type_on_appearance", intent.set_type_on_appearance(P, A, "blur") },
    { "set_animation_motion_path", intent.set_animation_motion_path(P, A, true) },
    { "set_animation_track_blend", intent.set_animation_track_blend(P, A, T, "add") },
    { "reorder_animation_track", intent.reorder_animation_track(P, A, T) },
    { "group_animation_clips", intent.group_animation_clips(P, { A }, { "animation:b" }) },
    { "rename_animation_group", intent.rename_animation_group(P, { A }, "Intro") },
    { "ungroup_animation_clips", intent.ungroup_animation_clips(P, { A }) },
    { "copy_animation_clips", intent.copy_animation_clips(P, { A }) },
    { "cut_animation_clips", intent.cut_animation_clips(P, { A }) },
    { "paste_animation_clips", intent.paste_animation_clips(P) },
    { "duplicate_animation_clips", intent.duplicate_animation_clips(P, { A }) },
    { "remove_animation_clips", intent.remove_animation_clips(P, { A }) },
    { "remove_animation_clip", intent.remove_animation_clip(P, A) },

    { "copy_animation_easing", intent.copy_animation_easing(P, A) },
    { "paste_animation_easing", intent.paste_animation_easing(P, { A }) },
    { "save_animation_easing", intent.save_animation_easing(P, A, "Snappy") },
    { "apply_saved_animation_easing", intent.apply_saved_animation_easing(P, { A }, "Snappy") },
    { "set_scalar_at_playhead", intent.set_scalar_at_playhead(P, A, T, 1, 0.5, true) },
    { "auto_key_scalar_property", intent.auto_key_scalar_property(P, E, "rotation", 45) },
    { "auto_key_group_scalar_property", intent.auto_key_group_scalar_property(P, G, "scale", 2) },
    { "auto_key_color_property", intent.auto_key_color_property(P, E, "fill_color", white) },

    { "add_group_mask", intent.add_group_mask(P, G, "alpha") },
    { "add_path_group_mask", intent.add_path_group_mask(P, G, E, "vector") },
    { "remove_group_mask", intent.remove_group_mask(P, G, M) },
    { "move_group_mask", intent.move_group_mask(P, G, M, "up") },
    { "set_group_mask_properties", intent.set_group_mask_properties(P, G, M, valid.mask) },
    { "animate_group_mask_parameter", intent.animate_group_mask_parameter(P, G, M, "opacity") },
    { "commit_edit", intent.commit_edit() },
})lua";

struct ConstructorRow {
    std::string constructor;
    std::string type;
    std::string decoded_name;
};

TEST_F(IntentScripts, EveryConstructorBuildsAnIntentThatDecodes) {
    lua.protect([&] {
           lua.run(std::string("rows = ") + std::string(constructor_rows));
           lua.run(
               "for _, row in ipairs(rows) do row.constructor, row.built, row.decoded = row[1], row[2], row[3] end");
       })
        .value();
    const auto rows = lua.protect([&] {
                             std::vector<ConstructorRow> read;
                             lua.run("return rows").table().for_each([&](const LuaValue& value) {
                                 const LuaTable row = value.table();
                                 const std::string constructor = row["constructor"].text();
                                 read.push_back({constructor, row["built"].table()["type"].text(),
                                                 row["decoded"].optional_text().value_or(constructor)});
                             });
                             return read;
                         })
                          .value();

    std::set<std::string> constructors, types, decoded_names;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const ConstructorRow& row = rows[index];
        const auto decoded = decode(fmt::format("rows[{}].built", index + 1));
        ASSERT_TRUE(decoded) << row.constructor << ": " << decoded.error();
        EXPECT_EQ(intent::intent_name(*decoded), row.decoded_name) << row.constructor;
        constructors.insert(row.constructor);
        types.insert(row.type);
        decoded_names.insert(row.decoded_name);
    }
    EXPECT_EQ(types.size(), 170u);
    EXPECT_EQ(decoded_names.size(), 168u);

    const auto module_functions = lua.protect([&] {
                                         return lua
                                             .run("local names = {} for name in pairs(intent) do "
                                                  "names[#names + 1] = name end return table.concat(names, ' ')")
                                             .text();
                                     })
                                      .value();
    std::set<std::string> exported;
    for (const auto name : std::views::split(module_functions, ' ')) exported.emplace(name.begin(), name.end());
    EXPECT_EQ(exported, constructors);
}

} // namespace
} // namespace corvane::ui_script
