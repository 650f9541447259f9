#include "corvane_export/lottie/lottie_export.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_media/gif/animated_gif.hpp"
#include "journey.hpp"
#include "support/project_lookup.hpp"

#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

const document::Project* project_named(const document::Scene& scene, std::string_view name) {
    for (const auto& [id, project] : scene.projects)
        if (project.name == name) return &project;
    return nullptr;
}

const document::TextEntity* text_named(const document::Project& project, std::string_view name) {
    const document::Entity* entity = test::entity_named(project, name);
    return entity ? entity->text() : nullptr;
}

// A template from the gallery, with its headline and eyebrow replaced, becomes a project that exports as a GIF and
// as Lottie.
TEST(TemplateJourney, ATemplateWithReplacedSlotsExportsAsGifAndLottie) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.click_label("Main menu");
    journey.click_label("New");
    journey.click_label("From template…");
    // The filters chosen stand out from the others.
    journey.click_label("Title");
    constexpr float seen = 0.1f;
    const auto fill = [&](std::string_view label) {
        const ui::AccessibilityNode* button = journey.find_label(label);
        return button ? journey.fill_of(*button) : ui::transparent;
    };
    EXPECT_GT(colour_difference(fill("Title"), fill("Logo")), seen);
    EXPECT_GT(colour_difference(fill("Any size"), fill("16:9")), seen);
    journey.click_label("A high-contrast title card with staggered headline motion.");

    // The headline is authored on two lines, and edited so.
    journey.retype("Headline", "SHIP IT");
    journey.key(ui::KeyKind::Enter);
    journey.type("TODAY.");
    journey.retype("Eyebrow", "LAUNCH WEEK");
    journey.click_label("Create project");
    const document::Project* made = project_named(journey.scene(), "Bold Title");
    ASSERT_NE(made, nullptr);
    ASSERT_NE(text_named(*made, "Headline"), nullptr);
    EXPECT_EQ(text_named(*made, "Headline")->content, "SHIP IT\nTODAY.");
    EXPECT_EQ(text_named(*made, "Eyebrow")->content, "LAUNCH WEEK");
    // It lies beside the first project, out of the view, which frames it.
    const auto& views = journey.last().canvas_views;
    const auto shown = std::ranges::find(views, "Bold Title", [](const auto& view) { return view.project.name; });
    ASSERT_NE(shown, views.end());
    EXPECT_GE(shown->rect.x0, shown->clip.x0);
    EXPECT_LE(shown->rect.x1, shown->clip.x1);

    journey.click_label("Bold Title");
    journey.click_label("Export selected project");
    journey.click_label("GIF");
    // The inspector beside it has fields of the same names.
    journey.retype("export.width", "320");
    journey.retype("export.height", "180");
    journey.retype("export.fps", "10");
    journey.key(ui::KeyKind::Enter);
    EXPECT_EQ(journey.export_to("Export...", "title").state, editor::ExportState::Finished)
        << journey.app.editor.export_status.message;
    const auto gif = media::decode_animated_gif(bytes_of(journey.home.read("title.gif")), {});
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->frames.front().width, 320u);
    EXPECT_EQ(gif->frames.size(), 30u) << "three seconds at ten frames a second";

    journey.click_label("Lottie");
    EXPECT_EQ(journey.export_to("Export...", "title").state, editor::ExportState::Finished)
        << journey.app.editor.export_status.message;
    const std::string lottie = journey.home.read("title.json");
    EXPECT_TRUE(exporting::validate_lottie_document(lottie).has_value());
    EXPECT_THAT(lottie, testing::HasSubstr("LAUNCH WEEK"));
    EXPECT_THAT(journey.platform->errors, testing::IsEmpty());
}

const document::ImageEntity* image_named(const document::Project& project, std::string_view name) {
    const document::Entity* entity = test::entity_named(project, name);
    return entity ? entity->image() : nullptr;
}

// A template's media slot, which the gallery leaves to the inspector, takes a picture there, at the picture's own
// aspect inside the slot's box.
TEST(TemplateJourney, AMediaSlotTakesAPictureInTheInspector) {
    Journey journey;
    const std::filesystem::path picture = journey.home / "product.png";
    constexpr std::uint32_t width = 48, height = 32;
    write_file_atomically(picture, image::encode_png(Bytes(width * height * 4, 200), {width, height}).value()).value();
    journey.click_label("New project");
    journey.click_label("Create");
    journey.click_label("Main menu");
    journey.click_label("New");
    journey.click_label("From template…");
    journey.click_label("A media-first vertical story with an animated offer panel.");
    EXPECT_THAT(journey.labels(), testing::Contains("Replace in Properties after creating"));
    journey.click_label("Create project");
    const auto story = [&] { return project_named(journey.scene(), "Story Promo"); };
    ASSERT_NE(story(), nullptr);
    const document::Entity* slot = test::entity_named(*story(), "Hero media");
    ASSERT_TRUE(slot && slot->image());
    const document::Size box = slot->image()->display_size;
    const document::Position corner = slot->transform.position;

    journey.click_label("Hero media  image");
    journey.platform->files.push_back(picture);
    journey.click_label("Replace");
    ASSERT_THAT(journey.platform->errors, testing::IsEmpty()) << journey.platform->errors.front().message;
    const document::ImageEntity* replaced = image_named(*story(), "Hero media");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->intrinsic_size, (document::Size{width, height}));
    // 48 x 32 in the slot's 900 x 1040: as wide as the slot, two thirds as high, and halfway down what is left.
    const float shown_height = box.width * height / width;
    EXPECT_EQ(replaced->display_size, (document::Size{box.width, shown_height})) << "the picture keeps its shape";
    EXPECT_EQ(test::entity_named(*story(), "Hero media")->transform.position,
              (document::Position{corner.x, corner.y + (box.height - shown_height) / 2}));
    journey.shortcut('z');
    EXPECT_NE(image_named(*story(), "Hero media")->intrinsic_size, (document::Size{width, height}))
        << "one undo puts the placeholder back";
}

} // namespace
} // namespace corvane::journeys
