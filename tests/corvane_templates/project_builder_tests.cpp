#include "corvane_templates/project_builder.hpp"

#include "corvane_document/scene/project_admission.hpp"
#include "corvane_image/decode.hpp"

#include <gtest/gtest.h>

#include <array>

namespace corvane::templates {
namespace {

using namespace document;
using editor_core::AnimationPreset;

Project sample(IdSource& ids) {
    return ProjectBuilder("Sample", {800, 600}, ids)
        .background(palette::ink)
        .duration(2)
        .gradient_rectangle("Tile", {10, 20}, {100, 50}, 8, palette::violet, palette::teal)
        .text("Logo", {30, 30}, "M", 40, {60, 60}, palette::paper)
        .text_weight(700)
        .rectangle("Card", {0, 0}, {200, 100}, 12, palette::paper)
        .stroke(palette::slate, 3)
        .media_placeholder("Picture", {300, 300}, {120, 90})
        .group("Logo", {"Tile", "Logo"})
        .clip("Hop", "Logo", ClipPhase::In, 0, 0.8,
              {track(PropertyKind::PositionY, TrackBlend::Add, {{1, 0.0f}, {0, 40.0f}, {0.5f, -10.0f}})})
        .clip("Beat", "Card", ClipPhase::Loop, 0.5, 1.5, pulse())
        .loop_every(0.5)
        .preset(AnimationPreset::FadeIn, "Picture", 0.25)
        .build();
}

TEST(ProjectBuilder, writes_a_project_that_a_scene_accepts) {
    IdSource ids(7);
    const Project project = sample(ids);
    Scene scene;
    EXPECT_TRUE(validate_incoming_project(scene, ProjectID{ids.next_uuid()}, project).has_value());

    EXPECT_EQ(project.frame, (Frame{{0, 0}, {800, 600}}));
    EXPECT_EQ(project.timeline->settings.duration_seconds, 2);
    EXPECT_EQ(project.timeline->settings.frames_per_second, 60);
    ASSERT_EQ(project.entities.size(), 4u);
    std::int32_t z = 0;
    for (const auto& [id, entity] : project.entities) EXPECT_EQ(entity.z, z++) << entity.name;

    const Entity& logo = project.entities.entry_at(1).second;
    EXPECT_EQ(logo.text()->style.font_weight, 700);
    EXPECT_FLOAT_EQ(logo.text()->style.line_height, 43.2f);
    EXPECT_EQ(logo.transform.position, (Position{30, 30}));
    const WireStroke& stroke = *project.entities.entry_at(2).second.shape()->stroke;
    EXPECT_EQ(stroke.alignment, StrokeAlignment::Center);
    EXPECT_EQ(stroke.miter_limit, 4);
}

TEST(ProjectBuilder, groups_take_their_children_off_the_top_level_and_a_name_names_the_latest_layer) {
    IdSource ids(8);
    ProjectBuilder builder("Sample", {100, 100}, ids);
    builder.rectangle("Tile", {0, 0}, {10, 10}, 0, palette::coral)
        .text("Logo", {0, 0}, "M", 10, {10, 10}, palette::ink)
        .rectangle("Other", {0, 0}, {10, 10}, 0, palette::coral)
        .group("Logo", {"Tile", "Logo"})
        .clip("Pop", "Logo", ClipPhase::In, 0, 1, pop_in());
    const Project& project = builder.project();
    ASSERT_EQ(project.hierarchy.size(), 2u);
    EXPECT_EQ(project.hierarchy[0], HierarchyNode(builder.entity_id("Other")));
    EXPECT_EQ(project.hierarchy[1], HierarchyNode(builder.group_id("Logo")));
    EXPECT_EQ(project.groups.find(builder.group_id("Logo"))->children,
              (std::vector<HierarchyNode>{builder.entity_id("Tile"), builder.entity_id("Logo")}));
    const AnimationClip& clip = project.timeline->clips.entry_at(0).second;
    EXPECT_EQ(clip.target, HierarchyNode(builder.group_id("Logo")));
    EXPECT_TRUE(clip.fill.before && clip.fill.after);
    EXPECT_EQ(clip.anchor, ClipAnchor::Center);
}

TEST(ProjectBuilder, sorts_keyframes_and_gives_every_object_its_own_id) {
    IdSource ids(9);
    const Project project = sample(ids);
    ASSERT_EQ(project.timeline->clips.size(), 3u);
    const auto clip = [&](std::size_t index) -> const AnimationClip& {
        return project.timeline->clips.entry_at(index).second;
    };
    std::vector<float> positions;
    for (const Keyframe& key : clip(0).tracks[0].keyframes) positions.push_back(key.position);
    EXPECT_EQ(positions, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(std::get<float>(clip(0).tracks[0].keyframes[0].value), 40.0f);
    EXPECT_TRUE(std::holds_alternative<RepeatInfinite>(clip(1).repeat.count));
    EXPECT_EQ(clip(2).name, editor_core::animation_preset_name(AnimationPreset::FadeIn));

    // Two clips of one preset would share the preset's own ids.
    IdSource more(10);
    const Project twice = ProjectBuilder("Twice", {100, 100}, more)
                              .rectangle("A", {0, 0}, {10, 10}, 0, palette::coral)
                              .preset(AnimationPreset::Pop, "A", 0)
                              .preset(AnimationPreset::Pop, "A", 1)
                              .build();
    std::unordered_set<Uuid> seen;
    for (const AnimationClip& each : twice.timeline->clips.values())
        for (const PropertyTrack& track : each.tracks) {
            EXPECT_TRUE(seen.insert(track.id.uuid).second);
            for (const Keyframe& key : track.keyframes) EXPECT_TRUE(seen.insert(key.id.uuid).second);
        }
}

TEST(ProjectBuilder, the_same_seed_writes_the_same_project) {
    IdSource first(11), second(11);
    EXPECT_EQ(sample(first), sample(second));
}

TEST(ProjectBuilder, placeholder_is_one_opaque_red_pixel) {
    const SharedBytes png = placeholder_png();
    EXPECT_EQ(png.size(), 70u);
    const auto decoded = image::decode_rgba(png.span(), image::Format::Png);
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    EXPECT_EQ(decoded->pixels, (Bytes{0xFF, 0x00, 0x00, 0xFF}));
}

TEST(ProjectBuilder, a_gradient_paint_shows_its_stops_as_given_and_a_solid_one_keeps_the_colour) {
    // The renderer multiplies every stop by the fill colour: a gradient laid on a coloured shape must not be tinted.
    IdSource ids(3);
    const LinearGradient gradient{.start = {0, 0},
                                  .end = {10, 0},
                                  .stops = *gradient_stops_from_slice(
                                      std::array{GradientStop{0, palette::coral}, GradientStop{1, palette::azure}})};
    ProjectBuilder builder("Paints", {100, 100}, ids);
    builder.rectangle("Painted", {0, 0}, {10, 10}, 0, palette::violet)
        .fill_paint(gradient)
        .rectangle("Plain", {0, 0}, {10, 10}, 0, palette::violet)
        .fill_paint(SolidPaint{});
    const Project& project = builder.project();
    const WireFill& painted = *project.entities.at(builder.entity_id("Painted")).shape()->fill;
    EXPECT_EQ(painted.color, opaque_white);
    EXPECT_EQ(painted.paint, FillPaint{gradient});
    EXPECT_EQ(project.entities.at(builder.entity_id("Plain")).shape()->fill->color, palette::violet);
}

} // namespace
} // namespace corvane::templates

namespace corvane::templates {
namespace {

using namespace document;

TEST(ProjectBuilder, a_component_takes_its_group_and_clips_and_every_instance_is_a_linked_copy) {
    IdSource ids(9);
    ProjectBuilder builder("Switches", {400, 400}, ids);
    builder.rectangle("Backdrop", {0, 0}, {400, 400}, 0, palette::paper)
        .rectangle("Track", {0, 0}, {60, 30}, 15, palette::slate)
        .ellipse("Knob", {2, 2}, {26, 26}, palette::paper)
        .clip("Knob slides", "Knob", ClipPhase::In, 0, 1, slide_x(-30))
        .group("Switch", {"Track", "Knob"})
        .component("Toggle", "Switch")
        .clip("Switch pops", "Switch", ClipPhase::In, 0, 1, pop_in());
    StyleOverrideMap tint;
    tint.insert(builder.component_entity("Toggle", "Track"),
                {.fill = ComponentValueOverride<WireFill>{WireFill{palette::teal, SolidPaint{}}}});
    builder.instance("Second switch", "Toggle", {100, 200}, std::move(tint));
    const Project project = std::move(builder).build();

    Scene scene;
    EXPECT_TRUE(validate_incoming_project(scene, ProjectID{ids.next_uuid()}, project).has_value());
    ASSERT_EQ(project.components->size(), 1u);
    ASSERT_EQ(project.component_instances->size(), 2u);
    // The first instance stands where the group stood, under its name, and takes the clip given after it.
    ASSERT_EQ(project.hierarchy.size(), 3u);
    const Group& first = project.groups.at(*project.hierarchy[1].group());
    EXPECT_EQ(first.name, "Switch");
    const Group& second = project.groups.at(*project.hierarchy[2].group());
    EXPECT_EQ(second.name, "Second switch");
    EXPECT_EQ(second.transform.position, (Position{100, 200}));
    // Each copy animates its own knob, and only the second copy is recoloured.
    std::size_t knob_clips = 0, pop_clips = 0;
    for (const auto& [id, clip] : project.timeline->clips) {
        knob_clips += clip.name == "Knob slides";
        if (clip.name == "Switch pops") {
            ++pop_clips;
            EXPECT_EQ(clip.target, project.hierarchy[1]);
        }
    }
    EXPECT_EQ(knob_clips, 2u);
    EXPECT_EQ(pop_clips, 1u);
    std::vector<Color> track_colors;
    for (const auto& [id, entity] : project.entities)
        if (entity.name == "Track") track_colors.push_back(entity.shape()->fill->color);
    EXPECT_EQ(track_colors, (std::vector<Color>{palette::slate, palette::teal}));
}

TEST(ProjectBuilder, masks_lights_and_3d_states_go_on_the_layer_added_last) {
    IdSource ids(10);
    ProjectBuilder builder("Scene", {400, 400}, ids);
    builder.rectangle("Slab", {0, 0}, {100, 100}, 8, palette::coral)
        .three_d({.geometry = ExtrudedGeometry3d{}, .extrusion_depth = 40, .bevel_width = 4})
        .group("Masked", {"Slab"})
        .mask(MaskMode::Alpha, EllipseGeometry{{50, 50}}, {}, 0.5f)
        .light(Light3d{.kind = LightKind3d::Spot})
        .camera_3d({.enabled = true});
    const MaskID mask = builder.last_mask();
    const Project project = std::move(builder).build();
    Scene scene;
    EXPECT_TRUE(validate_incoming_project(scene, ProjectID{ids.next_uuid()}, project).has_value());
    const Group& masked = project.groups.entry_at(0).second;
    ASSERT_EQ(masked.masks.size(), 1u);
    EXPECT_EQ(masked.masks[0].id, mask);
    EXPECT_EQ(masked.masks[0].opacity, 0.5f);
    EXPECT_EQ(project.entities_3d.size(), 1u);
    EXPECT_EQ(project.lights_3d.size(), 1u);
    EXPECT_TRUE(project.camera_3d.enabled);
}

} // namespace
} // namespace corvane::templates
