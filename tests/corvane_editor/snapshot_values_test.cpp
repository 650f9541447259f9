#include "snapshot_fixture.hpp"

#include "corvane_editor/script_ui/snapshot/animation_values.hpp"
#include "corvane_editor/script_ui/snapshot/value_tables.hpp"
#include "corvane_intent/reference.hpp"

#include <cmath>
#include <limits>

namespace corvane::editor::test {
namespace {

using namespace document;
using namespace editor::snapshot;
using ui_script::TableWriter;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

std::vector<GradientStop> red_to_blue() { return {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}; }

struct FillCase {
    const char* name;
    WireFill fill;
    ShapeGeometry geometry;
    const char* angle;
    const char* center_x;
    const char* center_y;
    const char* radius;
};

TEST(SnapshotValues, SinglePrecisionIsWidenedExactly) {
    LuaProbe probe;
    probe.build([](TableWriter& table) { write_color(table, {0.1f, 0.5f, 1.5f, -2}); });
    EXPECT_EQ(probe.eval("t.r"), "0.10000000149011612");
    EXPECT_EQ(probe.eval("t.b"), "1.5");
    EXPECT_EQ(probe.eval("t.a"), "-2");
    EXPECT_EQ(probe.eval("math.type(t.g)"), "float");
}

TEST(SnapshotValues, FillsDescribeTheirPaintAgainstTheGeometry) {
    const RectangleGeometry wide{{200, 100}};
    const FillCase cases[] = {
        {"solid", {{1, 0, 0, 1}, SolidPaint{}}, wide, "0", "0.5", "0.5", "0.5"},
        {"upwards", {opaque_white, LinearGradient{{0, 10}, {0, 0}, red_to_blue()}}, wide, "270", "0.5", "0.5", "0.5"},
        {"rightwards", {opaque_white, LinearGradient{{0, 0}, {10, 0}, red_to_blue()}}, wide, "0", "0.5", "0.5", "0.5"},
        {"radial centred",
         {opaque_white, RadialGradient{{100, 50}, 50, red_to_blue()}},
         wide,
         "0",
         "0.5",
         "0.5",
         "0.25"},
        {"radial too large",
         {opaque_white, RadialGradient{{0, 0}, 1000, red_to_blue()}},
         RectangleGeometry{{100, 100}},
         "0",
         "0",
         "0",
         "2"},
        {"radial too small",
         {opaque_white, RadialGradient{{50, 50}, 0.001f, red_to_blue()}},
         RectangleGeometry{{100, 100}},
         "0",
         "0.5",
         "0.5",
         "0.0099999997764825821"},
        // A flat line keeps a box height of one step, so any centre off the line reads as its edge.
        {"flat line, centre on it",
         {opaque_white, RadialGradient{{5, 10}, 1, red_to_blue()}},
         LineGeometry{{0, 10}, {10, 10}},
         "0",
         "0.5",
         "0",
         "0.10000000149011612"},
        {"flat line, centre below",
         {opaque_white, RadialGradient{{5, 11}, 1, red_to_blue()}},
         LineGeometry{{0, 10}, {10, 10}},
         "0",
         "0.5",
         "1",
         "0.10000000149011612"},
        {"empty polygon",
         {opaque_white, RadialGradient{{0.5f, 0.25f}, 1, red_to_blue()}},
         PolygonGeometry{},
         "0",
         "0.5",
         "0.25",
         "1"},
        {"empty path",
         {opaque_white, RadialGradient{{0.5f, 0.25f}, 1, red_to_blue()}},
         PathGeometry{},
         "0",
         "0.5",
         "0.25",
         "1"},
    };
    for (const FillCase& fill : cases) {
        SCOPED_TRACE(fill.name);
        LuaProbe probe;
        probe.build([&](TableWriter& table) { write_fill(table, fill.fill, fill.geometry); });
        EXPECT_EQ(probe.eval("t.angle_degrees"), fill.angle);
        EXPECT_EQ(probe.eval("t.center_x"), fill.center_x);
        EXPECT_EQ(probe.eval("t.center_y"), fill.center_y);
        EXPECT_EQ(probe.eval("t.radius"), fill.radius);
    }
}

TEST(SnapshotValues, SolidFillHasNoStopsAndGradientStopsAreTinted) {
    LuaProbe probe;
    probe.build([](TableWriter& table) {
        write_fill(table, {{0.5f, 0.5f, 0.5f, 0.5f}, SolidPaint{}}, RectangleGeometry{{1, 1}});
    });
    EXPECT_EQ(probe.eval("keys(t)"), "a,angle_degrees,b,center_x,center_y,g,kind,r,radius,stops");
    EXPECT_EQ(probe.eval("t.kind .. #t.stops"), "solid0");

    probe.build([](TableWriter& table) {
        write_fill(table, {{0.5f, 0.5f, 0.5f, 0.5f}, LinearGradient{{0, 0}, {1, 1}, red_to_blue()}},
                   RectangleGeometry{{1, 1}});
    });
    EXPECT_EQ(probe.eval("t.kind"), "linear_gradient");
    EXPECT_EQ(probe.eval("t.r"), "0.5");
    const char* stop = "t.stops[1].color";
    EXPECT_EQ(probe.eval(std::string(stop) + ".r .. ' ' .. " + stop + ".g .. ' ' .. " + stop + ".a"), "0.5 0.0 0.5");
    EXPECT_EQ(probe.eval("t.stops[2].offset"), "1");
}

TEST(SnapshotValues, BackgroundSummaryFallsBackToThePlainColour) {
    struct Case {
        const char* name;
        Color color;
        FillPaint paint;
        const char* expected; // kind, angle, start red, end blue
    };
    const Case cases[] = {
        {"no paint", {0.25f, 0, 0, 1}, SolidPaint{}, "solid 0 0.25 0"},
        {"linear", {0.5f, 1, 1, 1}, LinearGradient{{0, 10}, {0, 0}, red_to_blue()}, "linear_gradient 270 0.5 1"},
        {"radial shows as linear at 0", opaque_white, RadialGradient{{0, 0}, 5, red_to_blue()},
         "linear_gradient 0 1 1"},
        {"single stop is invalid",
         {0.25f, 0, 0, 1},
         LinearGradient{{0, 0}, {1, 0}, {{0, {0, 1, 0, 1}}}},
         "solid 0 0.25 0"},
        {"not finite colour", {nan, 0, 0, 1}, LinearGradient{{0, 0}, {1, 0}, red_to_blue()}, "solid 0 nan 0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Project project = board();
        project.background_color = test.color;
        project.background_paint = test.paint;
        LuaProbe probe;
        probe.build([&](TableWriter& table) { write_background_summary(table, project); });
        EXPECT_EQ(probe.eval("t.kind .. ' ' .. show(t.angle_degrees) .. ' ' .. show(t.start.r):gsub('-', '') .. ' ' "
                             ".. show(t['end'].b)"),
                  test.expected);
    }
}

TEST(SnapshotValues, GeometryTablesKeepOptionalHandlesOut) {
    PathGeometry path{{{{{{1, 2}, std::nullopt, Position{3, 4}}, {{5, 6}}}, true}}};
    LuaProbe probe;
    probe.build([&](TableWriter& table) { write_geometry(table, path); });
    EXPECT_EQ(probe.eval("t.type"), "path");
    EXPECT_EQ(probe.eval("keys(t.subpaths[1].nodes[1])"), "out_handle,position");
    EXPECT_EQ(probe.eval("keys(t.subpaths[1].nodes[2])"), "position");
    EXPECT_EQ(probe.eval("t.subpaths[1].closed"), "true");

    probe.build([](TableWriter& table) { write_geometry(table, StarGeometry{{1, 1}, 10, 5, 7, 0}); });
    EXPECT_EQ(probe.eval("math.type(t.point_count)"), "integer");
}

TEST(SnapshotValues, AnimationValuesReplaceWhatIsNotFinite) {
    LuaProbe probe;
    probe.build([](TableWriter& table) {
        table.set_table("finite", ClipRepeat{RepeatFinite{0}, true}, write_clip_repeat);
        table.set_table("infinite", ClipRepeat{RepeatInfinite{}}, write_clip_repeat);
        table.set_table("bezier", Easing{CubicBezierEasing{0.25f, 0.1f, nan, 1.5f}}, write_easing);
        table.set_table("steps", Easing{StepsEasing{0, StepPosition::Start}}, write_easing);
        table.set_table("color", KeyframeValue{Color{nan, 1.5f, 0, infinity}}, write_keyframe_value);
        table.set_table("path", KeyframeValue{PathGeometry{{{}, {}}}}, write_keyframe_value);
        table.set_table("transition", KeyframeValue{TextTransitionKind::AppearFromTop}, write_keyframe_value);
        table.set_table("counter", KeyframeValue{CounterValue{1234.5, {"$", "", 1, true, 0}}}, write_keyframe_value);
    });
    EXPECT_EQ(probe.eval("t.finite.type .. t.finite.count .. tostring(t.finite.alternate)"), "finite1true");
    EXPECT_EQ(probe.eval("keys(t.infinite)"), "alternate,type");
    EXPECT_EQ(probe.eval("t.bezier.x1 .. ' ' .. t.bezier.x2 .. ' ' .. t.bezier.y2"), "0.25 1.0 1.5");
    EXPECT_EQ(probe.eval("t.steps.count .. t.steps.position"), "1start");
    EXPECT_EQ(probe.eval("t.color.value.r .. ' ' .. t.color.value.g .. ' ' .. t.color.value.a"), "0.0 1.5 1.0");
    EXPECT_EQ(probe.eval("keys(t.path) .. ' ' .. t.path.subpath_count"), "subpath_count,type 2");
    EXPECT_EQ(probe.eval("t.transition.value"), "from_top");
    EXPECT_EQ(probe.eval("t.counter.formatted .. ' ' .. t.counter.decimals"), "$1,234.5 1");
}

TEST(SnapshotValues, EffectAndMaskTracksAreNamedByTheirParameter) {
    EXPECT_EQ(animated_property_name(PropertyKind::CornerRadius), "corner_radius");
    EXPECT_EQ(animated_property_name(EffectProperty{{}, EffectParameter::DropShadowBlurRadius}),
              "drop_shadow_blur_radius");
    EXPECT_EQ(animated_property_name(MaskProperty{{}, MaskParameter::Opacity}), "mask_opacity");
}

TEST(SnapshotValues, ClipStacksFollowOnlyTheDirectTextMotionParent) {
    IdSource ids(3);
    Project project = board();
    const auto text = ids.next<EntityID>(), inner = ids.next<EntityID>(), lost = ids.next<EntityID>();
    const auto units = ids.next<GroupID>(), plain = ids.next<GroupID>();
    project.entities.insert(text, new_text_entity({.content = "Hi"}));
    project.entities.insert(inner, new_text_entity({.content = "Yo"}));
    Group unit_group{.name = "Units", .role = TextMotionUnits{lost, TextMotionGranularity::Word}, .children = {text}};
    Group plain_group{.name = "Plain", .children = {inner}};
    unit_group.children.push_back(plain);
    project.groups.insert(units, unit_group);
    project.groups.insert(plain, plain_group);
    project.hierarchy = {units};

    const ClipStacks stacks(project);
    EXPECT_EQ(stacks.of(text).name, "Units");
    EXPECT_EQ(stacks.of(text).node, HierarchyNode(units));
    EXPECT_EQ(stacks.of(inner).node, HierarchyNode(inner));
    const NamedNode missing = stacks.of(lost);
    EXPECT_EQ(missing.name, "Missing component");
    EXPECT_EQ(missing.node, HierarchyNode(lost));
    EXPECT_EQ(describe_target(project, ids.next<GroupID>()).name, "Missing group");
}

} // namespace
} // namespace corvane::editor::test
