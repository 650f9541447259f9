#include "snapshot_fixture.hpp"

#include "corvane_editor/script_ui/snapshot/scene_snapshot.hpp"
#include "corvane_intent/reference.hpp"

#include <numbers>

namespace corvane::editor::test {
namespace {

using namespace document;
using namespace editor::snapshot;
using intent::reference_string;
using ui_script::TableWriter;

class SceneSnapshot : public testing::Test {
protected:
    /// The first project's table as `p`.
    void build_scene() {
        probe.build([&](TableWriter& table) { write_scene(table, scene.scene); });
        ASSERT_EQ(probe.eval("(function() p = t.projects[1] return 'ok' end)()"), "ok");
    }

    EntityID add_entity(Entity entity) {
        const auto id = scene.next<EntityID>();
        project().entities.insert(id, std::move(entity));
        return id;
    }
    GroupID add_group(Group group) {
        const auto id = scene.next<GroupID>();
        project().groups.insert(id, std::move(group));
        return id;
    }
    Project& project() { return scene.scene.projects.at(board_id); }

    SceneBuilder scene;
    ProjectID board_id = scene.add(board());
    LuaProbe probe;
};

TEST_F(SceneSnapshot, EntitiesAreListedInMapOrderWithTheirKinds) {
    Shape shape{RectangleGeometry{{10, 20}, 2}};
    shape.stroke = WireStroke{.color = {0, 0, 1, 1}, .width = 3};
    Entity square = new_shape_entity(shape);
    square.z = -4;
    square.transform.rotation = std::numbers::pi_v<float> / 2;
    const EntityID first = add_entity(square);
    Entity text = new_text_entity({.content = "Hello", .sizing = TextSizing::FitContent});
    const EntityID second = add_entity(text);
    add_entity(new_image_entity({.format = ImageFormat::WebP, .intrinsic_size = {4, 3}, .display_size = {8, 6}}));
    project().hierarchy = {second};
    build_scene();

    EXPECT_EQ(probe.eval("p.entity_count .. ' ' .. #p.entities"), "3 3");
    EXPECT_EQ(probe.eval("p.entities[1].id"), reference_string(first));
    EXPECT_EQ(probe.eval("p.entities[1].z"), "-4");
    EXPECT_EQ(probe.eval("p.entities[1].transform.rotation"), "1.5707963705062866");
    EXPECT_EQ(probe.eval("keys(p.entities[1].kind)"), "geometry,stroke,type");
    EXPECT_EQ(probe.eval("#p.entities[1].kind.stroke.dash_pattern .. p.entities[1].kind.stroke.join"), "0miter");
    EXPECT_EQ(probe.eval("p.entities[2].kind.sizing .. ' ' .. tostring(p.entities[2].kind.fit_content)"),
              "fit_content true");
    EXPECT_EQ(probe.eval("p.entities[2].kind.stroke"), "nil");
    EXPECT_EQ(probe.eval("p.entities[3].kind.format .. p.entities[3].kind.display_size.width"), "webp8.0");
    EXPECT_EQ(probe.eval("#p.entities[3].effects"), "0");
}

TEST_F(SceneSnapshot, ThreeDStateOrItsDefaults) {
    const EntityID flat = add_entity(new_shape_entity({EllipseGeometry{{5, 5}}}));
    const EntityID solid = add_entity(new_shape_entity({EllipseGeometry{{5, 5}}}));
    Entity3d state{.geometry = SphereGeometry3d{}, .bevel_segments = 7};
    state.material.base_color_texture = 31;
    project().entities_3d.insert(solid, state);
    project().render_settings_3d.environment_texture.reset();
    Light3d light;
    light.kind = LightKind3d::Directional;
    project().lights_3d.insert(scene.next<LightID>(), light);
    build_scene();

    EXPECT_EQ(probe.eval("tostring(p.has_3d)"), "false");
    EXPECT_EQ(probe.eval("p.entities[1].three_d.enabled"), "false");
    EXPECT_EQ(probe.eval("p.entities[1].three_d.roughness .. ' ' .. p.entities[1].three_d.bevel_segments"), "0.55 3");
    EXPECT_EQ(probe.eval("p.entities[1].three_d.base_color_texture"), "nil");
    EXPECT_EQ(probe.eval("p.entities[2].three_d.geometry .. ' ' .. p.entities[2].three_d.base_color_texture"),
              "sphere texture3d:000000000000001f");
    EXPECT_EQ(probe.eval("p.entities[2].three_d.roughness"), "0.55000001192092896");
    EXPECT_EQ(probe.eval("p.render_settings_3d.environment_texture"), "nil");
    EXPECT_EQ(probe.eval("math.type(p.render_settings_3d.global_illumination_samples)"), "integer");
    EXPECT_EQ(probe.eval("p.lights_3d[1].kind .. ' ' .. show(p.lights_3d[1].outer_angle_degrees)"), "directional 40");
    (void)flat;

    project().camera_3d.enabled = true;
    build_scene();
    EXPECT_EQ(probe.eval("tostring(p.has_3d)"), "true");
}

TEST_F(SceneSnapshot, HierarchyWritesEachNodeOnceAndAddsWhatNoRootReaches) {
    const EntityID leaf = add_entity(new_shape_entity({RectangleGeometry{{1, 1}}}));
    const EntityID loose = add_entity(new_shape_entity({StarGeometry{{0, 0}, 5, 2, 5, 0}}));
    const GroupID outer = add_group({.name = "Outer"});
    const GroupID inner = add_group({.name = "Inner", .children = {leaf, outer}});
    project().groups.at(outer).children = {inner}; // a cycle
    // A child that comes before its parent in the map is reached first, and so is not repeated inside it.
    const GroupID early_child = add_group({.name = "Early"});
    add_group({.name = "Late", .children = {early_child}});
    project().hierarchy = {scene.next<EntityID>(), outer, inner};
    build_scene();

    // The dangling root is skipped; Inner appears once, under Outer, and the cycle stops there.
    EXPECT_EQ(probe.eval("#p.hierarchy"), "4");
    EXPECT_EQ(probe.eval("p.hierarchy[1].name .. '/' .. p.hierarchy[1].children[1].name"), "Outer/Inner");
    EXPECT_EQ(probe.eval("#p.hierarchy[1].children[1].children"), "1");
    EXPECT_EQ(probe.eval("p.hierarchy[1].children[1].children[1].detail"), "rectangle");
    EXPECT_EQ(probe.eval("#p.hierarchy[1].children[1].children[1].children"), "0");
    // Groups that no root reaches, in map order, then loose entities.
    EXPECT_EQ(probe.eval("p.hierarchy[2].name .. ' ' .. #p.hierarchy[2].children"), "Early 0");
    EXPECT_EQ(probe.eval("p.hierarchy[3].name .. ' ' .. #p.hierarchy[3].children"), "Late 0");
    EXPECT_EQ(probe.eval("p.hierarchy[4].id"), reference_string(loose));
    EXPECT_EQ(probe.eval("p.hierarchy[4].detail .. ' ' .. p.hierarchy[4].project"),
              "star " + reference_string(board_id));
    EXPECT_EQ(probe.eval("p.hierarchy[1].role .. tostring(p.hierarchy[1].text_motion_eligible)"), "normalfalse");
}

TEST_F(SceneSnapshot, DeepNestingNeedsNoCallStack) {
    constexpr int depth = 100000;
    std::optional<GroupID> child;
    for (int level = 0; level < depth; ++level) {
        Group group{.name = "Level"};
        if (child) group.children = {*child};
        child = add_group(std::move(group));
    }
    project().hierarchy = {*child};
    build_scene();
    EXPECT_EQ(probe.eval("#p.hierarchy .. ' ' .. #p.groups"), "1 " + std::to_string(depth));
    EXPECT_EQ(probe.eval("(function() local row, n = p.hierarchy[1], 1 while #row.children > 0 do row = "
                         "row.children[1] n = n + 1 end return n end)()"),
              std::to_string(depth));
}

TEST_F(SceneSnapshot, ComponentsCountTheirInstancesAndOverrides) {
    const EntityID content = scene.next<EntityID>(), copy = scene.next<EntityID>(), gone = scene.next<EntityID>();
    const auto component = scene.next<ComponentID>(), missing = scene.next<ComponentID>();
    add_entity(new_text_entity({.content = "Copy"}));
    const EntityID copy_id = project().entities.begin()->first;
    project().components.edit().insert(component, ComponentDefinition{"Card", {}});
    ComponentInstance instance{.component = component, .root_group = scene.next<GroupID>()};
    instance.mapping.entities.insert(content, copy_id);
    instance.mapping.entities.insert(gone, copy);
    instance.style_overrides.insert(content, {.fill = ComponentValueOverride<WireFill>{}});
    instance.style_overrides.insert(gone, {.opacity = 0.5f});
    instance.style_overrides.insert(scene.next<EntityID>(), {});
    auto& instances = project().component_instances.edit();
    for (int count = 0; count < 3; ++count) instances.insert(scene.next<ComponentInstanceID>(), instance);
    instances.insert(scene.next<ComponentInstanceID>(), ComponentInstance{.component = missing});
    build_scene();

    EXPECT_EQ(probe.eval("p.components[1].name .. ' ' .. p.components[1].instance_count"), "Card 3");
    const char* first = "p.component_instances[1]";
    EXPECT_EQ(probe.eval(std::string(first) + ".state .. ' ' .. " + first + ".override_count"), "linked 3");
    EXPECT_EQ(probe.eval(std::string(first) + ".overrides[1].name .. tostring(" + first + ".overrides[1].fill)"),
              "Texttrue");
    EXPECT_EQ(probe.eval(std::string(first) + ".overrides[2].name .. ' ' .. " + first + ".overrides[2].opacity"),
              "Layer 0.5");
    EXPECT_EQ(probe.eval("keys(" + std::string(first) + ".overrides[3])"), "fill,stroke");
    EXPECT_EQ(probe.eval("p.component_instances[4].component_name"), "nil");
    EXPECT_EQ(probe.eval("p.component_instances[4].component"), reference_string(missing));
}

TEST_F(SceneSnapshot, GroupsCarryMasksAndEffectsTheirParameters) {
    Group group{.name = "Masked"};
    group.masks.push_back({scene.next<MaskID>(), MaskMode::Alpha, EllipseGeometry{{4, 4}}, {}, 0.25f});
    add_group(group);
    Entity entity = new_shape_entity({RectangleGeometry{{1, 1}}});
    entity.effects.push_back({scene.next<EffectID>(), DropShadowEffect{{2, 3}, 4, 1, {0, 0, 0, 0.5f}}});
    add_entity(entity);
    scene.scene.marks.insert(scene.next<MarkID>(), Mark{"Here", {3, 4}, 12});
    build_scene();

    EXPECT_EQ(probe.eval("p.groups[1].masks[1].kind .. ' ' .. p.groups[1].masks[1].opacity"), "alpha 0.25");
    EXPECT_EQ(probe.eval("keys(p.groups[1].masks[1].transform)"), "rotation,scale,x,y");
    EXPECT_EQ(probe.eval("keys(p.entities[1].effects[1])"), "blur_radius,color,id,offset_x,offset_y,spread,type");
    EXPECT_EQ(probe.eval("t.marks[1].name .. ' ' .. t.marks[1].size"), "Here 12.0");
}

} // namespace
} // namespace corvane::editor::test
