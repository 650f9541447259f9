#include "corvane_templates/builtin_catalogue.hpp"

#include <numbers>

// The notification, product, lower-third, testimonial and loader templates. Layers are listed bottom first, then
// groups, then clips in timeline order.
namespace corvane::templates::builtin {

using namespace document;
using namespace palette;
using enum ClipPhase;

namespace {

/// Lower thirds are laid over footage, so nothing of the canvas shows behind them.
constexpr Color see_through{0.04f, 0.045f, 0.055f, 0};
constexpr float full_turn = 2 * std::numbers::pi_v<float>;

constexpr CatalogueEntry ui_notification_entry{"ui-notification",
                                               "Notification Toast",
                                               TemplateCategory::Ui,
                                               TemplateAspectRatio::Landscape,
                                               {1280, 720},
                                               3.2,
                                               "An animated product notification with editable status copy.",
                                               {"ui", "notification", "toast", "product"}};

constexpr CatalogueEntry product_spotlight_entry{"product-spotlight",
                                                 "Product Spotlight",
                                                 TemplateCategory::Product,
                                                 TemplateAspectRatio::Landscape,
                                                 {1280, 720},
                                                 3.5,
                                                 "A product launch composition with replaceable product media.",
                                                 {"product", "launch", "media", "spotlight"}};

constexpr CatalogueEntry product_feature_card_entry{"product-feature-card",
                                                    "Product Feature Card",
                                                    TemplateCategory::Product,
                                                    TemplateAspectRatio::Landscape,
                                                    {1280, 720},
                                                    2.8,
                                                    "A clear product feature layout with image and copy slots.",
                                                    {"product", "feature", "media", "card"}};

constexpr CatalogueEntry lower_third_clean_entry{"lower-third-clean",
                                                 "Clean Lower Third",
                                                 TemplateCategory::LowerThird,
                                                 TemplateAspectRatio::Landscape,
                                                 {1280, 720},
                                                 4.0,
                                                 "A restrained lower third for interviews and presentations.",
                                                 {"lower third", "name", "interview", "broadcast"}};

constexpr CatalogueEntry lower_third_accent_entry{"lower-third-accent",
                                                  "Accent Lower Third",
                                                  TemplateCategory::LowerThird,
                                                  TemplateAspectRatio::Landscape,
                                                  {1280, 720},
                                                  4.5,
                                                  "A two-stage lower third with a bold role label.",
                                                  {"lower third", "speaker", "broadcast", "accent"}};

constexpr CatalogueEntry testimonial_card_entry{"testimonial-card",
                                                "Testimonial Card",
                                                TemplateCategory::Testimonial,
                                                TemplateAspectRatio::Portrait,
                                                {1080, 1350},
                                                5.0,
                                                "A warm portrait testimonial with editable quote and attribution.",
                                                {"testimonial", "quote", "social", "customer"}};

constexpr CatalogueEntry loader_dots_entry{"loader-dots",
                                           "Loader Dots",
                                           TemplateCategory::Loader,
                                           TemplateAspectRatio::Square,
                                           {1080, 1080},
                                           2.4,
                                           "A staggered three-dot loading loop.",
                                           {"loader", "dots", "loop", "progress"}};

constexpr CatalogueEntry loader_ring_entry{"loader-ring",
                                           "Loader Ring",
                                           TemplateCategory::Loader,
                                           TemplateAspectRatio::Square,
                                           {1080, 1080},
                                           2.0,
                                           "A clean continuous progress ring.",
                                           {"loader", "ring", "loop", "progress"}};

/// A hop in the first half of the clip and a rest in the second.
std::vector<TrackSpec> hop() {
    return {track(PropertyKind::PositionY, TrackBlend::Add, {{0, 0.0f}, {0.25f, -90.0f}, {0.5f, 0.0f}, {1, 0.0f}})};
}

} // namespace

TemplatePackage ui_notification(IdSource& ids) {
    ProjectBuilder project = start_project(ui_notification_entry, "Notification Toast", ids);
    project.background({0.92f, 0.94f, 0.97f, 1})
        .rectangle("Toast", {350, 245}, {580, 230}, 34, paper)
        .stroke({0.8f, 0.83f, 0.88f, 1}, 3)
        .ellipse("Status", {405, 305}, {92, 92}, {0.13f, 0.75f, 0.42f, 1})
        .text("Title", {535, 292}, "Upload complete", 42, {330, 62}, ink)
        .text("Body", {535, 360}, "Your animation is ready.", 25, {330, 50}, slate)
        .group("Notification", {"Toast", "Status", "Title", "Body"})
        .clip("Toast in", "Notification", In, 0, 0.7, rise(-100))
        .clip("Toast reveal", "Notification", In, 0, 0.45, fade_in())
        .clip("Toast out", "Notification", In, 2.35, 0.65,
              {track(PropertyKind::PositionY, TrackBlend::Add, {{0, 0.0f}, {1, -80.0f}})});
    return finish_package(ui_notification_entry, project,
                          {text_slot("title", "Title", project.entity_id("Title"), 32),
                           text_slot("body", "Message", project.entity_id("Body"), 52),
                           color_slot("status", "Status color", {ShapeFillTarget{project.entity_id("Status")}})});
}

TemplatePackage product_spotlight(IdSource& ids) {
    ProjectBuilder project = start_project(product_spotlight_entry, "Product Spotlight", ids);
    project.background(ink)
        .gradient_rectangle("Accent", {74, 70}, {1132, 580}, 44, violet, azure)
        .media_placeholder("Product media", {650, 145}, {470, 430})
        .text("Label", {150, 180}, "INTRODUCING", 25, {390, 42}, paper)
        .text("Title", {145, 248}, "Product\nSpotlight", 78, {460, 205}, paper)
        .text("Subtitle", {150, 500}, "Designed to move with you.", 27, {430, 50}, paper)
        .clip("Title in", "Title", In, 0, 0.85, slide_x(-85))
        .clip("Label in", "Label", In, 0.18, 0.55, fade_in())
        .clip("Product in", "Product media", In, 0.35, 0.95, pop_in());
    return finish_package(product_spotlight_entry, project,
                          {media_slot("media", "Product media", project.entity_id("Product media")),
                           text_slot("title", "Product title", project.entity_id("Title"), 32),
                           text_slot("subtitle", "Subtitle", project.entity_id("Subtitle"), 52),
                           color_slot("accent", "Brand color", {ShapeFillTarget{project.entity_id("Accent")}})});
}

TemplatePackage product_feature_card(IdSource& ids) {
    // The project keeps its shorter name; what is made from it takes the template's.
    ProjectBuilder project = start_project(product_feature_card_entry, "Product Feature", ids);
    project.background({0.95f, 0.96f, 0.98f, 1})
        .media_placeholder("Feature media", {95, 90}, {520, 540})
        .text("Feature number", {710, 140}, "01", 42, {90, 60}, azure)
        .text("Feature title", {705, 228}, "Built for\ncreative speed", 68, {470, 180}, ink)
        .text("Feature body", {710, 455}, "Edit, animate, and deliver without leaving your canvas.", 25, {430, 95},
              slate)
        .clip("Media in", "Feature media", In, 0, 0.8, slide_x(-90))
        .clip("Feature rise", "Feature title", In, 0.25, 0.75, rise(60))
        .clip("Body reveal", "Feature body", In, 0.55, 0.5, fade_in());
    return finish_package(
        product_feature_card_entry, project,
        {media_slot("media", "Feature media", project.entity_id("Feature media")),
         text_slot("number", "Feature number", project.entity_id("Feature number"), 4),
         text_slot("title", "Feature title", project.entity_id("Feature title"), 44),
         text_slot("body", "Feature description", project.entity_id("Feature body"), 90),
         color_slot("accent", "Accent color", {TextFillTarget{project.entity_id("Feature number")}})});
}

TemplatePackage lower_third_clean(IdSource& ids) {
    ProjectBuilder project = start_project(lower_third_clean_entry, "Clean Lower Third", ids);
    project.background(see_through)
        .rectangle("Name panel", {80, 510}, {520, 132}, 16, ink)
        .rectangle("Accent", {80, 510}, {14, 132}, 7, teal)
        .text("Name", {130, 532}, "Jordan Lee", 42, {420, 54}, paper)
        .text("Role", {132, 590}, "Creative Director", 23, {400, 34}, teal)
        .group("Lower third", {"Name panel", "Accent", "Name", "Role"})
        .clip("Lower third in", "Lower third", In, 0, 0.75, slide_x(-180))
        .clip("Lower third out", "Lower third", Out, 3.25, 0.65, fade_out());
    return finish_package(
        lower_third_clean_entry, project,
        {text_slot("name", "Name", project.entity_id("Name"), 38),
         text_slot("role", "Role", project.entity_id("Role"), 48),
         color_slot("accent", "Accent color",
                    {ShapeFillTarget{project.entity_id("Accent")}, TextFillTarget{project.entity_id("Role")}})});
}

TemplatePackage lower_third_accent(IdSource& ids) {
    ProjectBuilder project = start_project(lower_third_accent_entry, "Accent Lower Third", ids);
    project.background(see_through)
        .rectangle("Role panel", {84, 476}, {250, 58}, 10, coral)
        .rectangle("Name panel", {84, 534}, {620, 112}, 10, paper)
        .text("Role", {116, 492}, "SPEAKER", 22, {190, 32}, paper)
        .text("Name", {116, 562}, "Alex Morgan", 50, {520, 66}, ink)
        .clip("Role panel", "Role panel", In, 0, 0.6, slide_x(-100))
        .clip("Name panel", "Name panel", In, 0.12, 0.75, slide_x(-180))
        .clip("Name reveal", "Name", In, 0.42, 0.45, fade_in())
        .clip("Role reveal", "Role", In, 0.3, 0.4, fade_in());
    return finish_package(lower_third_accent_entry, project,
                          {text_slot("name", "Name", project.entity_id("Name"), 38),
                           text_slot("role", "Role", project.entity_id("Role"), 24),
                           color_slot("accent", "Accent color", {ShapeFillTarget{project.entity_id("Role panel")}})});
}

TemplatePackage testimonial_card(IdSource& ids) {
    ProjectBuilder project = start_project(testimonial_card_entry, "Testimonial Card", ids);
    project.background({0.95f, 0.93f, 1, 1})
        .rectangle("Card", {90, 170}, {900, 1010}, 64, paper)
        .text("Quote mark", {155, 215}, "\u201C", 150, {180, 180}, violet)
        .text("Quote", {165, 410}, "Lumenfold made our product\nstory feel effortless.", 58, {750, 290}, ink)
        .text("Name", {165, 890}, "Priya Shah", 34, {360, 50}, ink)
        .text("Role", {165, 950}, "Designer, Northbay", 25, {420, 42}, slate)
        .clip("Card in", "Card", In, 0, 0.9, pop_in())
        .clip("Quote mark", "Quote mark", In, 0.35, 0.45, fade_in())
        .clip("Quote rise", "Quote", In, 0.5, 0.8, rise(70))
        .clip("Attribution", "Name", In, 1, 0.5, fade_in());
    return finish_package(testimonial_card_entry, project,
                          {text_slot("quote", "Quote", project.entity_id("Quote"), 110),
                           text_slot("name", "Name", project.entity_id("Name"), 38),
                           text_slot("role", "Role", project.entity_id("Role"), 48),
                           color_slot("accent", "Accent color", {TextFillTarget{project.entity_id("Quote mark")}})});
}

TemplatePackage loader_dots(IdSource& ids) {
    ProjectBuilder project = start_project(loader_dots_entry, "Loader Dots", ids);
    project.background(ink)
        .ellipse("Dot 1", {350, 490}, {80, 80}, teal)
        .ellipse("Dot 2", {500, 490}, {80, 80}, violet)
        .ellipse("Dot 3", {650, 490}, {80, 80}, coral)
        .clip("Dot 1 bounce", "Dot 1", Loop, 0, 2.4, hop())
        .clip("Dot 2 bounce", "Dot 2", Loop, 0.16, 2.24, hop())
        .clip("Dot 3 bounce", "Dot 3", Loop, 0.32, 2.08, hop());
    return finish_package(loader_dots_entry, project,
                          {color_slot("accent", "Primary color", {ShapeFillTarget{project.entity_id("Dot 2")}})});
}

TemplatePackage loader_ring(IdSource& ids) {
    ProjectBuilder project = start_project(loader_ring_entry, "Loader Ring", ids);
    project.background(paper)
        .ellipse("Outer ring", {300, 300}, {480, 480}, {0.9f, 0.91f, 0.94f, 1})
        .ellipse("Inner cutout", {370, 370}, {340, 340}, paper)
        // The indicator rides in the ring's band. Standing out of the ring it would move the group's centre, which
        // the rotation turns about, off the ring's, and the ring would wobble as it turns.
        .rectangle("Indicator", {500, 300}, {80, 70}, 35, azure)
        .group("Loader ring", {"Outer ring", "Inner cutout", "Indicator"})
        .clip("Continuous rotation", "Loader ring", Custom, 0, 2,
              {track(PropertyKind::Rotation, TrackBlend::Add, {{0, 0.0f}, {1, full_turn}})});
    return finish_package(loader_ring_entry, project,
                          {color_slot("accent", "Indicator color", {ShapeFillTarget{project.entity_id("Indicator")}})});
}

} // namespace corvane::templates::builtin
