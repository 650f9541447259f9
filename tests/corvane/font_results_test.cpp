#include "corvane/frame/font_results.hpp"
#include "corvane_base/embedded_files.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "shell_fixture.hpp"

namespace corvane::shell {
namespace {

using font_catalog::FontWorkerEvent;

class FontResults : public ::testing::Test {
protected:
    FontResults() {
        document::Scene scene;
        scene.projects.insert(project, document::new_project("card", {{0, 0}, {400, 200}}));
        editor::reset_history_for_document(editor, std::move(scene));
        editor.font_catalog.downloading_id = "Roboto";
    }

    /// Whether the job is over, after `event` is the one it sent.
    bool take(std::optional<FontWorkerEvent> event) {
        Channel<FontWorkerEvent> job;
        if (event) job.send(std::move(*event));
        job.close();
        return take_font_result(editor, job);
    }
    font_catalog::FontDownloadEvent download(document::ProjectID to) const {
        auto font = font_catalog::inspect_font_bytes(SharedBytes::of_static(embedded_text_font()));
        EXPECT_TRUE(font);
        return {.request = {.font_id = "roboto", .family = "Roboto", .project = to}, .result = *font};
    }

    editor::EditorApplication editor;
    document::ProjectID project{Uuid{3, 4}};
};

TEST_F(FontResults, ACatalogueFillsTheFontLibrary) {
    const font_catalog::CatalogFontSummary roboto{
        .id = "roboto", .family = "Roboto", .weights = {400, 700}, .styles = {"normal", "italic", "slanted"}};
    EXPECT_TRUE(take(font_catalog::FontCatalogEvent{std::vector{roboto}}));
    EXPECT_EQ(editor.font_catalog.status, "ready");
    ASSERT_EQ(editor.font_catalog.fonts.size(), 1);
    EXPECT_EQ(editor.font_catalog.fonts[0].weights, (std::vector<std::uint16_t>{400, 700}));
    EXPECT_EQ(editor.font_catalog.fonts[0].styles,
              (std::vector{document::FontStyle::Normal, document::FontStyle::Italic}));

    EXPECT_TRUE(take(font_catalog::FontCatalogEvent{fail(std::string("catalogue unreachable"))}));
    EXPECT_EQ(editor.font_catalog.status, "failed");
    EXPECT_EQ(editor.font_catalog.message, "catalogue unreachable");
    EXPECT_EQ(editor.font_catalog.downloading_id, "");
}

TEST_F(FontResults, ADownloadedFontGoesToTheProjectThatAskedForIt) {
    EXPECT_TRUE(take(download(project)));
    EXPECT_EQ(editor.font_catalog.message, "Font added to this project");
    EXPECT_EQ(editor.scene().projects.find(project)->fonts.size(), 1);
    EXPECT_EQ(editor.font_catalog.status, "failed"); // No catalogue has come yet.
    EXPECT_EQ(editor.font_catalog.downloading_id, "");

    EXPECT_TRUE(take(download(document::ProjectID{Uuid{9, 9}})));
    EXPECT_EQ(editor.font_catalog.message, "The project that requested this font is no longer available");
}

TEST_F(FontResults, AJobWaitsUntilItReportsOrEnds) {
    Channel<FontWorkerEvent> running;
    EXPECT_FALSE(take_font_result(editor, running));
    EXPECT_TRUE(take(std::nullopt));
    EXPECT_EQ(editor.font_catalog.message, "The font worker stopped without a result");
    EXPECT_EQ(editor.font_catalog.status, "failed");
    EXPECT_EQ(editor.font_catalog.downloading_id, "");

    // A worker that dies is a failure even while the catalogue it would have added to is on show; the list stays.
    editor.font_catalog.fonts = {{.id = "roboto", .family = "Roboto"}};
    editor.font_catalog.status = "ready";
    EXPECT_TRUE(take(std::nullopt));
    EXPECT_EQ(editor.font_catalog.status, "failed");
    EXPECT_EQ(editor.font_catalog.fonts.size(), 1);
}

} // namespace
} // namespace corvane::shell
