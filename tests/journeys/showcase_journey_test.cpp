#include "journey.hpp"

#include "corvane/frame/export_effects.hpp"
#include "corvane_editor/state/playback.hpp"
#include "corvane_image/decode.hpp"

#include <gmock/gmock.h>

#include <thread>

namespace corvane::journeys {
namespace {

const editor::ShowcaseProject* showcase_named(const Journey& journey, std::string_view slug) {
    for (const editor::ShowcaseProject& showcase : journey.app.editor.showcase_projects)
        if (showcase.id == slug) return &showcase;
    return nullptr;
}

std::size_t mask_count(const document::Project& project) {
    std::size_t masks = 0;
    for (const auto& [id, group] : project.groups) masks += group.masks.size();
    return masks;
}

/// The first layer row of a shape or a text in the Layers panel: "name  kind".
std::string first_entity_row(const Journey& journey) {
    for (const std::string& label : journey.labels()) {
        const auto gap = label.find("  ");
        if (gap == std::string::npos) continue;
        const std::string kind = label.substr(gap + 2);
        if (kind == "text" || kind == "rectangle" || kind == "ellipse" || kind == "path" || kind == "star" ||
            kind == "polygon" || kind == "arc" || kind == "line")
            return label;
    }
    return {};
}

bool uniform(const image::RgbaImage& picture) {
    for (std::size_t at = 4; at < picture.pixels.size(); at += 4)
        if (!std::equal(&picture.pixels[at], &picture.pixels[at + 3], &picture.pixels[0])) return false;
    return true;
}

struct Piece {
    std::string_view slug;
    std::string_view shows; ///< What about it must survive the opening.
};
void PrintTo(const Piece& piece, std::ostream* os) { *os << piece.slug; }

class ShowcaseJourney : public testing::TestWithParam<Piece> {};

// A tile of the hub becomes an editable copy of its piece, which can be edited and undone, played, and exported.
TEST_P(ShowcaseJourney, ATileOpensItsPieceReadyToEditPlayAndExport) {
    const Piece& piece = GetParam();
    Journey journey;
    journey.wait_for_showcase();
    const editor::ShowcaseProject* showcase = showcase_named(journey, piece.slug);
    ASSERT_NE(showcase, nullptr);
    const document::Project original = showcase->project;

    const std::string tile = "hub.showcase." + std::string(piece.slug) + ".preview";
    ASSERT_NE(journey.scroll_to(tile), nullptr) << "the tile never came into view";
    journey.click(tile);
    ASSERT_FALSE(journey.app.editor.hub.visible);
    ASSERT_EQ(journey.scene().projects.size(), 1u);
    const document::ProjectID project_id = journey.scene().projects.keys().front();
    const auto project = [&]() -> const document::Project& { return *journey.scene().projects.find(project_id); };
    EXPECT_EQ(project().name, original.name);
    EXPECT_EQ(project().entities.size(), original.entities.size());
    EXPECT_EQ(project().timeline->clips.size(), original.timeline->clips.size());
    EXPECT_EQ(mask_count(project()), mask_count(original)) << piece.shows;
    EXPECT_EQ(project().entities_3d.size(), original.entities_3d.size()) << piece.shows;
    EXPECT_THAT(journey.labels(), testing::Contains(std::string(original.name)));

    // Edit: a layer chosen in the Layers panel is deleted, and the deletion undone.
    const std::string row = first_entity_row(journey);
    ASSERT_FALSE(row.empty()) << "no layer rows in the Layers panel";
    journey.click_label(row);
    journey.key(ui::KeyKind::Delete);
    EXPECT_EQ(project().entities.size(), original.entities.size() - 1) << row;
    journey.click_label("Undo");
    EXPECT_EQ(project().entities.size(), original.entities.size());

    // Play: the playhead of the chosen project runs on in Animate mode.
    journey.click_label(std::string(original.name));
    journey.click_label("Animate objects");
    journey.click_label("Play");
    for (int frame = 0; frame < 30; ++frame) journey.frame();
    EXPECT_GT(editor::project_playhead_time(journey.app.editor.playback, project_id), 0.2);
    journey.click_label("Pause");

    // Export: the piece at its poster time, as a picture with something on it.
    journey.click_label("Edit objects");
    journey.click_label("Export selected project");
    journey.click_label("PNG");
    journey.click_label("Range start");
    journey.key(ui::KeyKind::Character, "a", {.control = true});
    journey.type(fmt::format("{}", showcase->poster_seconds));
    journey.key(ui::KeyKind::Enter);
    journey.platform->files.push_back(journey.home / "still");
    journey.click_label("Export...");
    for (int attempt = 0; attempt < 3000 && journey.app.export_job; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        shell::take_export_events(journey.app);
    }
    ASSERT_FALSE(journey.app.export_job) << "the export did not end";
    EXPECT_EQ(journey.app.editor.export_status.state, editor::ExportState::Finished)
        << journey.app.editor.export_status.message;
    const std::string file = journey.home.read("still.png");
    const auto picture = image::decode_rgba(bytes_of(file), image::Format::Png);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_FALSE(uniform(*picture)) << "the exported still is blank";
    EXPECT_THAT(journey.platform->errors, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pieces, ShowcaseJourney,
                         testing::Values(Piece{"portal-wipe", "its vector mask"},
                                         Piece{"copper-emblem", "its 3D solids"}),
                         [](const auto& info) {
                             std::string name(info.param.slug);
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });

} // namespace
} // namespace corvane::journeys
