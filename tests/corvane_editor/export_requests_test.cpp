#include "editor_fixture.hpp"

namespace corvane::editor::test {
namespace {

using intent::ExportFormat;

class ExportRequests : public EditorTest {
protected:
    /// A 5-second project, selected.
    ExportRequests() : board(add_project()) {}

    static intent::StartExport request(ExportFormat format = ExportFormat::Mp4) {
        return {.format = format, .width = 1920, .height = 1080, .fps = 30, .start_seconds = 0, .end_seconds = 5};
    }

    std::optional<ExportSettings> exported(intent::StartExport start) {
        app.platform_effects.clear();
        frame({start});
        if (app.platform_effects.empty()) return std::nullopt;
        return std::get<effect::StartExport>(app.platform_effects.front()).settings;
    }

    void link_second_project(double seconds) {
        second = add_project({{500, 0}, {900, 200}}, "Second");
        Scene scene = app.scene();
        scene.projects.at(board).next_project = second;
        scene.projects.at(second).timeline.edit().settings.duration_seconds = seconds;
        reset_history_for_document(app, std::move(scene));
        app.playback.composition_preview = CompositionPreview{{board, second}};
    }

    ProjectID board;
    ProjectID second;
};

TEST_F(ExportRequests, ChecksTheRequestAgainstTheProject) {
    struct Case {
        const char* what;
        void (*change)(intent::StartExport&);
        bool accepted;
    };
    const Case cases[] = {
        {"as sent", [](intent::StartExport&) {}, true},
        {"largest width", [](intent::StartExport& start) { start.width = 16384; }, true},
        {"too wide", [](intent::StartExport& start) { start.width = 16385; }, false},
        {"no height", [](intent::StartExport& start) { start.height = 0; }, false},
        {"240 fps", [](intent::StartExport& start) { start.fps = 240; }, true},
        {"241 fps", [](intent::StartExport& start) { start.fps = 241; }, false},
        {"0 fps", [](intent::StartExport& start) { start.fps = 0; }, false},
        {"NaN fps", [](intent::StartExport& start) { start.fps = std::nan(""); }, false},
        {"empty range", [](intent::StartExport& start) { start.start_seconds = start.end_seconds = 2; }, false},
        {"past the end, as typed", [](intent::StartExport& start) { start.end_seconds = 5.01; }, true},
        {"negative zero start", [](intent::StartExport& start) { start.start_seconds = -0.0; }, true},
        {"negative start", [](intent::StartExport& start) { start.start_seconds = -0.5; }, false},
        {"ray tracing without 3D", [](intent::StartExport& start) { start.ray_tracing = true; }, false},
    };
    for (const Case& test : cases) {
        intent::StartExport start = request();
        test.change(start);
        EXPECT_EQ(exported(start).has_value(), test.accepted) << test.what;
    }
}

// A still is taken at the playhead in animate mode; in edit mode, as the layers hold them, with no time of its own.
TEST_F(ExportRequests, CarriesTheSettingsAndThePlayhead) {
    app.playback.clocks[board].time = 1.25;
    intent::StartExport start = request(ExportFormat::Png);
    start.ray_bounces = 300;
    auto settings = exported(start);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->project, board);
    EXPECT_EQ(settings->composition, std::nullopt);
    EXPECT_EQ(settings->still_time, std::nullopt);
    EXPECT_EQ(settings->ray_bounces, 255);
    EXPECT_EQ(settings->format, ExportFormat::Png);
    app.settings.mode = editor_core::EditorMode::Animate;
    settings = exported(start);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->still_time, 1.25);

    frame({start, start});
    EXPECT_EQ(app.platform_effects.size(), 1u) << "the same request twice starts one job";
    app.selection.clear();
    EXPECT_FALSE(exported(request()));
}

TEST_F(ExportRequests, RayTracingNeedsThreeDContentAndAFrameFormat) {
    Project solid = project(board);
    solid.camera_3d.enabled = true;
    solid.entities.insert(EntityID{{5, 5}}, new_shape_entity({RectangleGeometry{{10, 10}}}));
    solid.hierarchy.push_back(EntityID{{5, 5}});
    solid.entities_3d.insert(EntityID{{5, 5}}, Entity3d{});
    apply_history_command(app, history::Apply{ReplaceProject{board, solid}});
    for (const auto& [format, accepted] :
         {std::pair{ExportFormat::Mp4, true}, std::pair{ExportFormat::Png, true}, std::pair{ExportFormat::Svg, false},
          std::pair{ExportFormat::Lottie, false}}) {
        intent::StartExport start = request(format);
        start.ray_tracing = true;
        EXPECT_EQ(exported(start).has_value(), accepted) << static_cast<int>(format);
    }
}

TEST_F(ExportRequests, ACompositionExportsTheWholeChainAsVideo) {
    link_second_project(3);
    intent::StartExport start = request(ExportFormat::Mp4);
    start.end_seconds = 8;
    const auto settings = exported(start);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->project, board);
    EXPECT_EQ(settings->composition, board);
    // A range past the chain's end goes on as typed, for the composition's own check to refuse in its words.
    start.end_seconds = 8.5;
    EXPECT_EQ(exported(start)->end_seconds, 8.5);
    EXPECT_FALSE(exported(request(ExportFormat::Png)));
    EXPECT_FALSE(exported(request(ExportFormat::Lottie)));
}

TEST_F(ExportRequests, ACompositionNeedsTwoMembersWithDurations) {
    link_second_project(0);
    EXPECT_FALSE(exported(request()));
    Scene single = app.scene();
    single.projects.at(board).next_project.reset();
    reset_history_for_document(app, std::move(single));
    app.playback.composition_preview = CompositionPreview{{board}};
    EXPECT_FALSE(exported(request()));
}

} // namespace
} // namespace corvane::editor::test
