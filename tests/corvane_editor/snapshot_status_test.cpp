#include "snapshot_fixture.hpp"

#include "corvane_editor/script_ui/snapshot/status_snapshot.hpp"

namespace corvane::editor::test {
namespace {

using namespace document;
using namespace editor::snapshot;
using ui_script::TableWriter;

PropertyTrack scalar_track(PropertyKind kind, float first, float last) {
    return {.property = kind,
            .keyframes = {{KeyframeID{}, 0, first, LinearEasing{}}, {KeyframeID{}, 1, last, LinearEasing{}}}};
}

TEST(StatusSnapshot, ExportStatusAndPresetsCopyTheirValues) {
    LuaProbe probe;
    probe.build([](TableWriter& table) {
        table.set_table("status", ExportStatus{}, write_export_status);
        table.set_table("of_chain", ExportStatus{.target = ExportTarget{ProjectID{Uuid{0, 1}}, true}},
                        write_export_status);
        const ExportPreset presets[] = {{.id = "story", .width = 1080, .height = 1920, .fps = 30},
                                        {.id = "ad", .fixed_duration_seconds = 15}};
        table.set("presets", [&](TableWriter& list) { write_export_presets(list, presets); });
    });
    EXPECT_EQ(probe.eval("t.status.state .. '[' .. t.status.format .. '] ' .. #t.status.warnings"), "idle[] 0");
    EXPECT_EQ(probe.eval("math.type(t.status.total_frames)"), "integer");
    // The target is named as the panels name projects; a status of no job names none.
    EXPECT_EQ(probe.eval("tostring(t.status.project) .. ' ' .. tostring(t.status.composition)"), "nil nil");
    EXPECT_EQ(probe.eval("t.of_chain.project .. ' ' .. tostring(t.of_chain.composition)"),
              "project:00000000-0000-0000-0000-000000000001 true");
    EXPECT_EQ(probe.eval("t.presets[1].fixed_duration_seconds"), "nil");
    EXPECT_EQ(probe.eval("t.presets[2].fixed_duration_seconds"), "15");
}

TEST(StatusSnapshot, TemplateColourSlotsTellWhetherTheirTargetsDiffer) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    TemplateSummary summary{
        .slug = "bold-title", .category = TemplateCategory::LowerThird, .aspect_ratio = TemplateAspectRatio::Portrait};
    summary.slots = {{"same", "Same", TemplateColorValue{{red, red}}},
                     {"mixed", "Mixed", TemplateColorValue{{red, blue}}},
                     {"none", "None", TemplateColorValue{}},
                     {"title", "Title", TemplateTextValue{"Hello", 24}}};
    TemplateSummary invalid{.slug = "broken", .tags = {"a", "b"}};
    LuaProbe probe;
    probe.build([&](TableWriter& list) { write_templates(list, std::vector{summary, invalid}); });
    EXPECT_EQ(probe.eval("t[1].category .. ' ' .. t[1].aspect_ratio"), "lower_third 4:5");
    const auto field = [](int index) { return "t[1].replacement_fields[" + std::to_string(index) + "]"; };
    EXPECT_EQ(probe.eval("tostring(" + field(1) + ".mixed) .. ' ' .. " + field(1) + ".value.r"), "false 1.0");
    EXPECT_EQ(probe.eval("tostring(" + field(2) + ".mixed) .. ' ' .. " + field(2) + ".value.b"), "true 0.0");
    EXPECT_EQ(probe.eval("keys(" + field(3) + ")"), "id,kind,mixed,name,target_count");
    EXPECT_EQ(probe.eval(field(4) + ".kind .. ' ' .. " + field(4) + ".max_characters"), "text 24");
    EXPECT_EQ(probe.eval("#t[2].replacement_fields .. ' ' .. #t[2].tags .. ' ' .. t[2].id"), "0 2 broken");
}

TEST(StatusSnapshot, ReportsGenerationAndFonts) {
    ImportReport report{.generation = 3, .source_name = "logo.svg", .native = 2};
    report.entries = {{"skipped", "filter", std::nullopt, "Filters are not supported."},
                      {"approximated", "blend", "path12", "Blend mode approximated."}};
    const FontCatalogState fonts{
        "ready", "", "inter", {{"inter", "Inter", "sans-serif", "latin", {400, 700}, {"normal"}}}};
    LuaProbe probe;
    probe.build([&](TableWriter& table) {
        table.set_table("report", report, write_import_report);
        table.set_table("generation", GenerationStatus{.diagnostics = {{"E1", "Too long"}}}, write_generation);
        table.set_table("fonts", fonts, write_font_catalog);
    });
    EXPECT_EQ(probe.eval("keys(t.report.entries[1])"), "code,message,outcome");
    EXPECT_EQ(probe.eval("t.report.entries[2].source_id .. ' ' .. t.report.native_count"), "path12 2");
    EXPECT_EQ(probe.eval("t.generation.diagnostics[1].code .. #t.generation.diagnostics"), "E11");
    EXPECT_EQ(probe.eval("t.fonts.downloading_id .. ' ' .. t.fonts.fonts[1].weights[2]"), "inter 700");
}

TEST(StatusSnapshot, MotionPresetPreviewsFollowTheirTracks) {
    struct Case {
        const char* name;
        std::vector<PropertyTrack> tracks;
        const char* expected; // offset x, offset y, scale, rotation, opacity
    };
    const Case cases[] = {
        {"position", {scalar_track(PropertyKind::PositionX, 0, 250)}, "1 0 nil nil nil"},
        {"rotation", {scalar_track(PropertyKind::Rotation, 0, 3.14159f)}, "0 0 nil 179.99986 nil"},
        {"rotation clamped", {scalar_track(PropertyKind::Rotation, 0, 10)}, "0 0 nil 360 nil"},
        {"scale up", {scalar_track(PropertyKind::Scale, 1, 5)}, "0 0 2 nil nil"},
        {"scale down", {scalar_track(PropertyKind::ScaleX, 1, 0.1f)}, "0 0 0.25 nil nil"},
        {"fade out", {scalar_track(PropertyKind::Opacity, 1, 0)}, "0 0 nil nil 0"},
        {"fade between", {scalar_track(PropertyKind::Opacity, 0.4f, 0.9f)}, "0 0 nil nil 0.40000001"},
        {"colour ignored",
         {{.property = PropertyKind::Opacity,
           .keyframes = {{KeyframeID{}, 0, 1.0f, LinearEasing{}}, {KeyframeID{}, 1, Color{}, LinearEasing{}}}}},
         "0 0 nil nil nil"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const PresetClipView clips[] = {{0, 1.5, test.tracks}, {0.25, 2, {}}};
        const MotionPresetSummary summary =
            summarize_motion_preset(Uuid{}, "Preset", "", false, PresetCompatibility::Text, clips);
        EXPECT_EQ(summary.duration_seconds, 2.25);
        EXPECT_EQ(summary.clip_count, 2u);
        LuaProbe probe;
        probe.build([&](TableWriter& list) { write_motion_presets(list, std::span(&summary, 1)); });
        EXPECT_EQ(probe.eval("t[1].preview.waveform .. ' ' .. t[1].compatibility"), "sweep text");
        EXPECT_EQ(probe.eval("string.format('%.8g %.8g %s %s %s', t[1].preview.offset.x, t[1].preview.offset.y, "
                             "t[1].preview.scale and string.format('%.8g', t[1].preview.scale.y) or 'nil', "
                             "t[1].preview.rotation and string.format('%.8g', t[1].preview.rotation) or 'nil', "
                             "t[1].preview.opacity and string.format('%.8g', t[1].preview.opacity) or 'nil')"),
                  test.expected);
    }
}

} // namespace
} // namespace corvane::editor::test
