#include "snapshot_fixture.hpp"

#include "corvane_editor/script_ui/snapshot/selection_snapshot.hpp"
#include "corvane_intent/reference.hpp"

namespace corvane::editor::test {
namespace {

using namespace document;
using namespace editor::snapshot;
using editor_core::LayerItem;
using intent::reference_string;
using ui_script::TableWriter;

class SelectionSnapshot : public testing::Test {
protected:
    void build(const editor_core::Selection& selection) {
        probe.build([&](TableWriter& table) { write_selection(table, scene.scene, selection); });
    }
    Project& project(ProjectID id) { return scene.scene.projects.at(id); }
    EntityID add_rectangle(ProjectID id) {
        const auto entity = scene.next<EntityID>();
        project(id).entities.insert(entity, new_shape_entity({RectangleGeometry{{4, 4}}}));
        project(id).hierarchy.push_back(entity);
        return entity;
    }

    SceneBuilder scene;
    ProjectID a = scene.add(board("A"));
    ProjectID b = scene.add(board("B"));
    LuaProbe probe;
};

TEST_F(SelectionSnapshot, EmptySelectionIsNone) {
    build({});
    EXPECT_EQ(probe.eval("t.kind .. #t.items .. t.count .. #t.animation_properties"), "none000");
}

TEST_F(SelectionSnapshot, AnimationPropertiesNeedUnlockedLayersOfOneProject) {
    const EntityID square = add_rectangle(a);
    const EntityID other = add_rectangle(b);
    build({LayerItem{a, square}});
    EXPECT_EQ(probe.eval("table.concat(t.animation_properties, ',')"),
              "position_x,position_y,scale,rotation,opacity,width,height,corner_radius");
    EXPECT_EQ(probe.eval("table.concat(t.animation_properties, ','):find('extrusion_depth')"), "nil");

    build({LayerItem{a, square}, LayerItem{b, other}});
    EXPECT_EQ(probe.eval("#t.animation_properties"), "0");
    build({LayerItem{a, square}, scene.next<MarkID>()});
    EXPECT_EQ(probe.eval("#t.animation_properties .. t.kind .. tostring(t.mark)"), "0marknil");

    // A second layer that can take a 3D property adds it; a locked one adds nothing.
    const EntityID solid = add_rectangle(a);
    project(a).entities_3d.insert(solid, Entity3d{});
    build({LayerItem{a, square}, LayerItem{a, solid}});
    EXPECT_EQ(probe.eval("table.concat(t.animation_properties, ','):find('extrusion_depth') ~= nil"), "true");
    project(a).entities.at(solid).locked = true;
    build({LayerItem{a, square}, LayerItem{a, solid}});
    EXPECT_EQ(probe.eval("table.concat(t.animation_properties, ','):find('extrusion_depth')"), "nil");
}

TEST_F(SelectionSnapshot, RowsLeaveOutWhatNoLongerExists) {
    const EntityID square = add_rectangle(a);
    build({LayerItem{scene.next<ProjectID>(), square}});
    EXPECT_EQ(probe.eval("keys(t)"), "animation_properties,count,items,kind");
    EXPECT_EQ(probe.eval("t.kind"), "entity");

    const GroupID group = scene.next<GroupID>();
    project(a).groups.insert(group,
                             Group{.name = "Words", .role = TextMotionUnits{square, TextMotionGranularity::Word}});
    build({LayerItem{a, group}});
    EXPECT_EQ(probe.eval("t.role .. ' ' .. t.text_motion_target .. ' ' .. t.mask_count .. ' ' .. t.component_state"),
              "text_motion_units word 0 independent");
    EXPECT_EQ(probe.eval("t.text_motion_source"), reference_string(square));
    EXPECT_EQ(probe.eval("t.override_count"), "0");
}

TEST_F(SelectionSnapshot, LinkedLayersNameTheirInstance) {
    const EntityID copy = add_rectangle(a);
    const EntityID content = scene.next<EntityID>();
    const auto instance_id = scene.next<ComponentInstanceID>();
    ComponentInstance instance{.component = scene.next<ComponentID>(), .root_group = scene.next<GroupID>()};
    instance.mapping.entities.insert(content, copy);
    instance.style_overrides.insert(content, {.opacity = 0.5f});
    project(a).component_instances.edit().insert(instance_id, instance);
    build({LayerItem{a, copy}});
    EXPECT_EQ(probe.eval("t.component_state .. ' ' .. t.override_count .. ' ' .. tostring(t.has_style_override)"),
              "linked 1 true");
    EXPECT_EQ(probe.eval("t.component_instance"), reference_string(instance_id));
    EXPECT_EQ(probe.eval("t.component_name"), "nil");

    build({LayerItem{a, instance.root_group}});
    EXPECT_EQ(probe.eval("t.component_state .. ' ' .. tostring(t.group) .. ' ' .. tostring(t.has_style_override)"),
              "linked nil nil");
}

TEST_F(SelectionSnapshot, SpatialSelectionOfSomethingGoneIsNone) {
    const auto light = scene.next<LightID>();
    project(a).lights_3d.insert(light, Light3d{});
    const auto spatial = [&](editor_core::SpatialSelection selection) {
        probe.build([&](TableWriter& table) { write_spatial_selection(table, scene.scene, selection); });
        return probe.eval("keys(t) .. ' ' .. t.kind");
    };
    EXPECT_EQ(spatial(editor_core::SelectedLight{a, light}), "kind,light,project light");
    EXPECT_EQ(spatial(editor_core::SelectedLight{a, scene.next<LightID>()}), "kind none");
    EXPECT_EQ(spatial(editor_core::SelectedCamera{scene.next<ProjectID>()}), "kind none");
    EXPECT_EQ(spatial(editor_core::SelectedCamera{b}), "kind,project camera");
}

} // namespace
} // namespace corvane::editor::test
