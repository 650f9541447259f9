#include "intent_fixture.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace corvane::ui_script {
namespace {

using namespace intent;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;

TEST_F(IntentScripts, DecodesAListInOrderUpToItsFirstHoleOrNothingAtAll) {
    EXPECT_EQ(decode_list("{}").value().intents.size(), 0u);

    const auto decoded = decode_list("{ intent.undo(), nil, intent.redo() }");
    ASSERT_TRUE(decoded) << decoded.error();
    ASSERT_EQ(decoded->intents.size(), 1u);
    EXPECT_EQ(intent_name(decoded->intents.front()), "undo");
    EXPECT_EQ(decoded->error, std::nullopt);

    const auto both = decode_list("{ intent.set_tool('hand'), intent.set_playhead(2) }");
    ASSERT_TRUE(both) << both.error();
    EXPECT_EQ(both->intents.at(0).get_if<SetTool>()->tool, editor_core::Tool::Hand);
    EXPECT_EQ(both->intents.at(1).get_if<SetPlayhead>()->seconds, 2);
}

// One bad intent of a frame leaves out only itself; the first refusal is what the frame reports.
TEST_F(IntentScripts, ABadIntentIsLeftOutAloneAndTheFirstRefusalIsKept) {
    const auto names = [](const DecodedIntents& decoded) {
        std::vector<std::string> names;
        for (const auto& intent : decoded.intents) names.emplace_back(intent_name(intent));
        return names;
    };
    const auto tool = decode_list("{ intent.undo(), intent.set_tool('Pen'), intent.redo(), { type = 'fly' } }");
    ASSERT_TRUE(tool) << tool.error();
    EXPECT_THAT(names(*tool), ElementsAre("undo", "redo"));
    EXPECT_EQ(tool->error, "unknown tool 'Pen'");

    const auto text = decode_list("{ intent.undo(), 'redo', intent.commit_edit() }");
    ASSERT_TRUE(text) << text.error();
    EXPECT_THAT(names(*text), ElementsAre("undo", "commit_edit"));
    EXPECT_THAT(text->error, Optional(HasSubstr("expected table")));
}

TEST_F(IntentScripts, ReadsFieldsByOrdinaryIndexingAndIgnoresTheRest) {
    EXPECT_EQ(intent_name(decode("{ type = 'undo', extra = 1 }").value()), "undo");
    EXPECT_EQ(intent_name(decode("with(intent.commit_edit(), { project = 3 })").value()), "commit_edit");
    const auto inherited =
        decoded<SetLooping>("setmetatable({ type = 'set_looping' }, { __index = { enabled = true } })");
    EXPECT_TRUE(inherited.enabled);
}

TEST_F(IntentScripts, ReadsTextsHandlesAndFlagsAsTheirReadersSay) {
    EXPECT_EQ(decoded<SelectCamera3d>("intent.select_camera_3d(' ')").project, " ");
    EXPECT_EQ(decoded<SelectEntity>("intent.select_entity('', '')").entity, "");
    EXPECT_EQ(decoded<SetTextContent>("intent.set_text_content(P, E, '')").content, "");
    EXPECT_EQ(decoded<SetAnimationClipProperties>(
                  "intent.set_animation_clip_properties(P, A, with(valid.clip, { name = '  Clip  ' }))")
                  .name,
              "  Clip  ");
    EXPECT_EQ(decoded<SetLayerBlurEffect>("intent.set_layer_blur_effect('', '', 'effect:f', 4)").project, "");

    EXPECT_TRUE(decoded<SetLooping>("{ type = 'set_looping', enabled = 0 }").enabled);
    EXPECT_TRUE(decoded<SetTextFitContent>("{ type = 'set_text_fit_content', project = P, entity = E, "
                                           "enabled = 'false' }")
                    .enabled);
    EXPECT_FALSE(decoded<SetTextFitContent>("{ type = 'set_text_fit_content', project = P, entity = E }").enabled);
    EXPECT_FALSE(decoded<SetSpatialHelpersVisible>("{ type = 'set_spatial_helpers_visible' }").visible);
    EXPECT_FALSE(decoded<SetComponentTreeItemLocked>("intent.set_component_tree_item_locked(P, item, nil)").locked);
    EXPECT_FALSE(decoded<SetMotionPresetFavorite>("{ type = 'set_motion_preset_favorite', preset = 'p' }").favorite);
}

TEST_F(IntentScripts, ReadsNumbersWithoutRoundingThemIntoRange) {
    EXPECT_EQ(decoded<SetLayerBlurEffect>("intent.set_layer_blur_effect(P, E, 'effect:f', '12')").radius, 12);
    EXPECT_EQ(decoded<DownloadFont>("intent.download_font({ id = 'i', family = 'F', subset = 's' }, 1000.0, "
                                    "'normal')")
                  .weight,
              1000);
    EXPECT_EQ(
        decoded<SetProjectBackground>("intent.set_project_background(P, 'solid', white, white, 360)").angle_degrees,
        360);
    EXPECT_EQ(error_of("intent.set_project_background(P, 'solid', white, white, 360 + 2 ^ -15)"),
              "project background angle 'angle_degrees' must be finite and between 0 and 360");
    EXPECT_EQ(error_of("intent.set_text_opacity(P, E, 1e300)"),
              "text opacity 'opacity' must be finite and between 0 and 1");
    EXPECT_EQ(decoded<GenerateProject>("with(intent.generate_project(valid.generation), { seed = -0.0 })").seed, 0u);
    EXPECT_EQ(decoded<GenerateProject>("with(intent.generate_project(valid.generation), { seed = 2 ^ 53 - 1 })").seed,
              9007199254740991u);
    EXPECT_EQ(decoded<StartExport>("with(intent.start_export(valid.export), { start_seconds = -0.0 })").start_seconds,
              0);
    EXPECT_EQ(decoded<SetPlayhead>("intent.set_playhead(-0.0)").seconds, 0);
    EXPECT_EQ(decoded<SetTimelineDuration>("intent.set_timeline_duration(P, 1 / 240)").duration_seconds, 1.0 / 240);
    EXPECT_EQ(decoded<SetTimelineDuration>("intent.set_timeline_duration(P, 3600)").duration_seconds, 3600);
    EXPECT_EQ(decoded<SetPlaybackRate>("intent.set_playback_rate(0.1)").rate, 0.1);
    EXPECT_EQ(decoded<SetPlaybackRate>("intent.set_playback_rate(4)").rate, 4);
    EXPECT_EQ(decoded<SetMediaTrackProperties>(
                  "intent.set_media_track_properties(P, 'media_track:m', with(valid.media, { volume = 5 }))")
                  .volume,
              5);
    EXPECT_GT(decoded<SetTextTypography>("intent.set_text_typography(P, E, 1e-30, 1)").font_size, 0);
}

TEST_F(IntentScripts, FillsTheDefaultsOfAbsentFields) {
    const auto export_request = decoded<StartExport>(
        "{ type = 'start_export', format = 'png', width = 10, height = 10, fps = 1, start_seconds = 0, "
        "end_seconds = 1 }");
    EXPECT_TRUE(export_request.loop_playback);
    EXPECT_FALSE(export_request.ray_tracing);
    EXPECT_TRUE(export_request.ray_denoise);
    EXPECT_EQ(export_request.ray_samples, 4);
    EXPECT_EQ(export_request.ray_bounces, 3);

    const auto appearance = decoded<SetShapeAppearanceProperties>(
        "{ type = 'set_shape_appearance_properties', project = P, entity = E, border_enabled = false, "
        "border_width = 0, fill_enabled = true, fill_r = 1, fill_g = 0, fill_b = 0, fill_a = 1, border_r = 0, "
        "border_g = 0, border_b = 1, border_a = 0.5 }");
    EXPECT_EQ(appearance.alignment, document::StrokeAlignment::Center);
    EXPECT_EQ(appearance.cap, document::StrokeCap::Butt);
    EXPECT_EQ(appearance.join, document::StrokeJoin::Miter);
    EXPECT_EQ(appearance.miter_limit, 4);
    EXPECT_TRUE(appearance.dash_pattern.empty());
    EXPECT_EQ(appearance.dash_offset, 0);
    EXPECT_EQ(appearance.fill, (document::Color{1, 0, 0, 1}));
    EXPECT_EQ(appearance.border, (document::Color{0, 0, 1, 0.5f}));

    const auto animation = decoded<AddPropertyAnimation>("{ type = 'add_property_animation', property = 'opacity' }");
    EXPECT_EQ(animation.property, editor_core::PropertyAnimationKind::Opacity);
    EXPECT_EQ(animation.stagger, Stagger{});
    EXPECT_FALSE(decoded<AddVisibilityCue>("{ type = 'add_visibility_cue' }").visible);
    EXPECT_FALSE(
        decoded<SetScalarAtPlayhead>("without(intent.set_scalar_at_playhead(P, A, T, 0, 1), 'auto_key')").auto_key);
    EXPECT_EQ(decoded<SaveMotionPreset>("without(intent.save_motion_preset(P, { A }, 'B'), 'description')").description,
              "");
    EXPECT_EQ(decoded<AddTextCounterAnimation>(
                  "without(intent.add_text_counter_animation(valid.counter), 'minimum_integer_digits')")
                  .minimum_integer_digits,
              0);
    EXPECT_EQ(decoded<AddTextContentAnimation>("without(intent.add_text_content_animation('a', 'b', 1), "
                                               "'transition')")
                  .transition,
              document::TextTransitionKind::Fade);
    EXPECT_EQ(decoded<PasteAnimationClips>("without(intent.paste_animation_clips(P), 'mapping')").mapping,
              ClipPasteMapping::Auto);
    EXPECT_EQ(decoded<SetAnimationClipProperties>("intent.set_animation_clip_properties(P, A, valid.clip)")
                  .repeat_period_seconds,
              std::nullopt);
    EXPECT_EQ(decoded<ReorderAnimationTrack>("intent.reorder_animation_track(P, A, T)").before, std::nullopt);
    EXPECT_THAT(decoded<ReorderAnimationTrack>("intent.reorder_animation_track(P, A, T, '')").before,
                Optional(std::string()));
    EXPECT_EQ(decoded<Add3dPrimitive>("intent.add_3d_primitive(nil, 'cube')").project, std::nullopt);
    EXPECT_THAT(decoded<Add3dPrimitive>("intent.add_3d_primitive('', 'cube')").project, Optional(std::string()));
}

TEST_F(IntentScripts, CountsListsAfterDecodingThem) {
    lua.protect([&] {
           lua.run("function items(count) local list = {} for i = 1, count do list[i] = item end return list end "
                   "function replacements(count, last) local list = {} for i = 1, count do "
                   "list[i] = { slot = 's' .. i, kind = 'text' } end list[count] = last or list[count] "
                   "return list end");
       })
        .value();
    EXPECT_EQ(decoded<MoveComponentTreeItems>("intent.move_component_tree_items(P, items(4096), group_item, 'after')")
                  .items.size(),
              4096u);
    EXPECT_EQ(error_of("intent.move_component_tree_items(P, items(4097), group_item, 'after')"),
              "component tree move needs between 1 and 4096 items");

    const auto filled =
        decoded<InstantiateTemplateWithReplacements>("intent.instantiate_template_with_replacements('t', "
                                                     "replacements(64))");
    ASSERT_EQ(filled.replacements.size(), 64u);
    EXPECT_EQ(filled.replacements.back().slot, "s64");
    EXPECT_EQ(std::get<std::string>(filled.replacements.back().value), "");
    EXPECT_EQ(error_of("intent.instantiate_template_with_replacements('t', replacements(65))"),
              "template replacement list exceeds 64 values");
    EXPECT_EQ(error_of("intent.instantiate_template_with_replacements('t', replacements(65, { slot = 'x', "
                       "kind = 'image' }))"),
              "unknown template replacement kind 'image'");
    EXPECT_EQ(decoded<InstantiateTemplate>("intent.instantiate_template(('t'):rep(200))").template_id.size(), 200u);

    EXPECT_EQ(decoded<RemoveKeyframes>(
                  "intent.remove_keyframes(P, { { animation = A, track = T, keyframe = K }, { animation = A, "
                  "track = T, keyframe = K } })")
                  .keyframes.size(),
              2u);
    EXPECT_THAT(decoded<GroupAnimationClips>("intent.group_animation_clips(P, { A, A }, { 'animation:b' })").source,
                ElementsAre("animation:a", "animation:a"));
    EXPECT_EQ(decoded<SetShapeFillPaint>(
                  "intent.set_shape_fill_paint(P, E, with(valid.fill, { fill_stops = { { offset = 0.5, color = "
                  "white }, { offset = 0.5, color = black } } }))")
                  .stops.size(),
              2u);
    EXPECT_THAT(decoded<SetShapeAppearanceProperties>("intent.set_shape_appearance_properties(P, E, "
                                                      "with(valid.appearance, { border_dash_pattern = { 0, 4 } }))")
                    .dash_pattern,
                ElementsAre(0, 4));
}

TEST_F(IntentScripts, MapsWordsOntoTheEditorsEnumerations) {
    EXPECT_EQ(decoded<ApplyAnimationPreset>("intent.apply_animation_preset('fade_in')").preset,
              editor_core::AnimationPreset::FadeIn);
    EXPECT_EQ(
        std::to_underlying(decoded<ApplyAnimationPreset>("intent.apply_animation_preset('show_scale_hide')").preset),
        27);
    const auto staggered = decoded<ApplyAnimationPresetToSelection>(
        "intent.apply_animation_preset('whip_out', { seconds = 60, reverse = true })");
    EXPECT_EQ(staggered.preset, editor_core::AnimationPreset::WhipOut);
    EXPECT_EQ(staggered.stagger, (Stagger{.seconds = 60, .reverse = true}));

    const auto text_motion =
        decoded<ApplyTextMotionPreset>("intent.apply_text_motion_preset('glitch', 'word', 'reverse', 0.05, "
                                       "'fade_in_blur')");
    EXPECT_EQ(text_motion.preset, text_motion::TextMotionPreset::Glitch);
    EXPECT_EQ(text_motion.target, text_motion::TextMotionTarget::Word);
    EXPECT_EQ(text_motion.order, text_motion::TextMotionOrder::Reverse);
    EXPECT_EQ(text_motion.appearance, text_motion::TypeOnAppearance::FadeInBlur);
    EXPECT_EQ(decoded<ApplyTextMotionPreset>(
                  "without(intent.apply_text_motion_preset('type_on', 'grapheme', 'forward'), 'appearance')")
                  .appearance,
              text_motion::TypeOnAppearance::Normal);

    EXPECT_EQ(
        decoded<AddTextContentAnimation>("intent.add_text_content_animation('a', 'b', 1, 'from_bottom')").transition,
        document::TextTransitionKind::AppearFromBottom);
    EXPECT_EQ(
        decoded<SetKeyframeTextTransition>("intent.set_keyframe_text_transition(P, A, T, K, 'from_top')").transition,
        document::TextTransitionKind::AppearFromTop);
    EXPECT_NE(decoded<MoveSelectionInLayerOrder>("intent.move_selection_in_layer_order('backward')").direction,
              decoded<MoveSelectionInLayerOrder>("intent.move_selection_in_layer_order('back')").direction);
    EXPECT_TRUE(decoded<SetSpatialTransformSpace>("intent.set_spatial_transform_space('local')").local);
    EXPECT_FALSE(decoded<SetSpatialTransformSpace>("intent.set_spatial_transform_space('global')").local);
    EXPECT_TRUE(decoded<SetAnimationMotionPath>("intent.set_animation_motion_path(P, A, true, 'absolute', "
                                                "'follow_tangent')")
                    .follow_tangent);
    EXPECT_EQ(decoded<AutoKeyColorProperty>("intent.auto_key_color_property(P, E, 'position_x', white)").property,
              editor_core::PropertyAnimationKind::PositionX);
    EXPECT_EQ(decoded<AnimateGroupMaskParameter>("intent.animate_group_mask_parameter(P, G, M, 'opacity')").parameter,
              document::MaskParameter::Opacity);
}

TEST_F(IntentScripts, BuildsKeyframeEasingsFromNamesAndNumbers) {
    const auto easing_of = [&](std::string_view expression) { return decoded<SetKeyframeEasing>(expression).easing; };
    EXPECT_EQ(easing_of("intent.set_keyframe_easing(P, A, T, K, 'linear')"), document::Easing{});
    EXPECT_EQ(easing_of("intent.set_keyframe_easing(P, A, T, K, 'ease_in_out')"),
              document::Easing(document::CubicBezierEasing{0.42f, 0, 0.58f, 1}));
    EXPECT_EQ(easing_of("intent.set_keyframe_easing(P, A, T, K, 'step_start')"),
              document::Easing(document::StepsEasing{1, document::StepPosition::Start}));
    EXPECT_EQ(easing_of("intent.set_keyframe_cubic_bezier(P, A, T, K, { x1 = 1, y1 = -4, x2 = 0, y2 = 4 })"),
              document::Easing(document::CubicBezierEasing{1, -4, 0, 4}));
    EXPECT_EQ(easing_of("intent.set_keyframe_steps(P, A, T, K, 1024, 'end')"),
              document::Easing(document::StepsEasing{1024, document::StepPosition::End}));

    const auto steps = decoded<SetKeyframeEasing>("intent.set_keyframe_steps(P, A, T, K, 3, 'start')");
    EXPECT_EQ(steps.project, "project:p");
    EXPECT_EQ(steps.target.keyframe, "keyframe:k");
    EXPECT_EQ(decoded<AddKeyframe>("intent.add_keyframe('', A, T, -0.0)").project, "");
}

// The panels' values below are the records' defaults, so that a field read into the wrong place shows.
// Each of these intents comes back whole with each change of one of its rows, so each takes every value that a
// document can hold; `F` is the largest single-precision number, the farthest a document holds anything.
TEST_F(IntentScripts, WholeRecordsTakeEveryValueADocumentHolds) {
    lua.protect([&] { lua.run("F = 3.4028234663852886e38"); }).value();
    for (const char* expression : {
             "intent.set_text_style_properties(P, E, with(valid.text_style, { font_size = 1400, line_height = F, "
             "letter_spacing = -F, stroke_enabled = true, stroke_width = 0 }))",
             "intent.set_text_style_properties(P, E, with(valid.text_style, { stroke_enabled = true, "
             "stroke_width = 4096 }))",
             "intent.set_entity_transform_properties(P, E, with(valid.transform, { x = 2e6, y = -F, "
             "rotation_degrees = math.deg(F) }))",
             "intent.set_shape_geometry_properties(P, E, { geometry = 'rectangle', width = F, height = 20000, "
             "corner_radius = F })",
             "intent.set_shape_geometry_properties(P, E, with(valid.star, { center_x = -F, outer_radius = F }))",
             "intent.set_shape_appearance_properties(P, E, with(valid.appearance, { border_width = 0 }))",
             "intent.set_shape_appearance_properties(P, E, with(valid.appearance, { border_width = 4096 }))",
             "intent.set_drop_shadow_effect(P, E, 'effect:f', with(valid.shadow, { offset_x = F, offset_y = -F }))",
             "intent.set_light_3d_properties(P, L, with(valid.light, { position_x = F, casts_shadows = false, "
             "shadow_map_resolution = 3, shadow_softness = 9 }))",
             "intent.set_light_3d_properties(P, L, with(valid.light, { kind = 'ambient', range = F }))",
             "intent.set_camera_3d_properties(P, with(valid.camera, { position_x = -F, target_z = F }))",
             "intent.set_entity_3d_properties(P, E, with(valid.solid, { rotation_x_degrees = F }))",
             "intent.set_group_mask_properties(P, G, M, with(valid.mask, { x = F, scale = F, "
             "rotation_degrees = math.deg(F) }))",
             "intent.set_project_size(P, 20000, 0)",
             "intent.set_image_properties(P, E, with(valid.image, { width = 0, height = -F }))",
             "intent.set_animation_clip_properties(P, A, with(valid.clip, { repeat_count = 4294967295 }))",
             // Colours and opacities past 0..1, as a file may hold them.
             "intent.set_text_style_properties(P, E, with(valid.text_style, { fill = { r = F, g = -F, b = 2, "
             "a = -1 }, stroke = { r = -3, g = 0, b = 0, a = 7 } }))",
             "intent.set_text_color(P, E, { r = 4, g = -1, b = 0, a = 2 })",
             "intent.set_shape_appearance_properties(P, E, with(valid.appearance, { fill = { r = -F, g = 2, b = 0, "
             "a = 3 }, border = { r = 0, g = 0, b = F, a = -2 } }))",
             "intent.set_shape_fill_paint(P, E, with(valid.fill, { fill = { r = 5, g = 0, b = 0, a = 1 }, "
             "fill_stops = { { offset = 0, color = { r = -1, g = 0, b = 0, a = 9 } }, "
             "{ offset = 1, color = black } } }))",
             "intent.set_entity_transform_properties(P, E, with(valid.transform, { opacity = -F }))",
             "intent.set_image_properties(P, E, with(valid.image, { opacity = F }))",
             "intent.set_glow_effect(P, E, 'effect:f', with(valid.glow, { color = { r = 2, g = 0, b = 0, a = F } }))",
             "intent.set_drop_shadow_effect(P, E, 'effect:f', with(valid.shadow, { color = { r = 0, g = -F, b = 0, "
             "a = 4 } }))",
             "intent.set_light_3d_properties(P, L, with(valid.light, { color = { r = 30, g = 1, b = -1, a = 2 } }))",
             "intent.set_entity_3d_properties(P, E, with(valid.solid, { emissive = { r = 8, g = 0, b = 0, a = 1 } }))",
             "intent.set_project_background(P, 'linear_gradient', { r = 4, g = -1, b = 0.5, a = 1 }, black, 0)",
         }) {
        const auto decoded = decode(expression);
        EXPECT_TRUE(decoded) << expression << ": " << decoded.error();
    }
}

TEST_F(IntentScripts, FillsTheDocumentsThreeDimensionalRecords) {
    const auto light = decoded<SetLight3dProperties>(
        "intent.set_light_3d_properties(P, L, with(valid.light, { inner_angle_degrees = 0, shadow_softness = 3 }))");
    EXPECT_EQ(light.light, "light:l");
    EXPECT_EQ(light.properties,
              (document::Light3d{
                  .name = "Key", .kind = document::LightKind3d::Spot, .inner_angle_degrees = 0, .shadow_softness = 3}));

    const auto solid = decoded<SetEntity3dProperties>(
        "intent.set_entity_3d_properties(P, E, with(valid.solid, { index_of_refraction = 2.5, metallic = 1 }))");
    EXPECT_TRUE(solid.enabled);
    document::Entity3d expected_solid{
        .rotation_x = 10, .rotation_y = -20, .extrusion_depth = 40, .bevel_width = 2, .bevel_segments = 3};
    expected_solid.material.index_of_refraction = 2.5f;
    expected_solid.material.metallic = 1;
    EXPECT_EQ(solid.properties, expected_solid);

    const auto camera = decoded<SetCamera3dProperties>(
        "intent.set_camera_3d_properties(P, with(valid.camera, { near = 5, far = 10 }))");
    EXPECT_EQ(camera.camera, (document::Camera3d{.enabled = true, .near = 5, .far = 10}));

    const auto settings = decoded<SetRenderSettings3d>("intent.set_render_settings_3d(P, valid.render)");
    EXPECT_EQ(settings.settings, document::RenderSettings3d{});
}

} // namespace
} // namespace corvane::ui_script
