#include "corvane_templates/builtin_catalogue.hpp"

// The logo, title, social and button templates. Layers are listed bottom first, then groups, then clips in timeline
// order.
namespace corvane::templates::builtin {

using namespace document;
using namespace palette;
using enum ClipPhase;

namespace {

constexpr CatalogueEntry logo_pop_entry{"logo-pop",
                                        "Logo Pop",
                                        TemplateCategory::Logo,
                                        TemplateAspectRatio::Square,
                                        {1080, 1080},
                                        2.4,
                                        "A compact gradient logo reveal with an elastic settle.",
                                        {"logo", "reveal", "gradient", "brand"}};

constexpr CatalogueEntry logo_orbit_entry{"logo-orbit",
                                          "Orbit Logo",
                                          TemplateCategory::Logo,
                                          TemplateAspectRatio::Square,
                                          {1080, 1080},
                                          3.0,
                                          "A rotating emblem with a restrained orbiting accent.",
                                          {"logo", "orbit", "emblem", "brand"}};

constexpr CatalogueEntry bold_title_entry{"bold-title",
                                          "Bold Title",
                                          TemplateCategory::Title,
                                          TemplateAspectRatio::Landscape,
                                          {1280, 720},
                                          3.0,
                                          "A high-contrast title card with staggered headline motion.",
                                          {"title", "headline", "presentation", "bold"}};

constexpr CatalogueEntry kinetic_caption_entry{"kinetic-caption",
                                               "Kinetic Caption",
                                               TemplateCategory::Title,
                                               TemplateAspectRatio::Landscape,
                                               {1280, 720},
                                               2.6,
                                               "A fast horizontal caption treatment for explainers and reels.",
                                               {"title", "caption", "kinetic", "explainer"}};

constexpr CatalogueEntry square_announcement_entry{"square-announcement",
                                                   "Square Announcement",
                                                   TemplateCategory::Social,
                                                   TemplateAspectRatio::Square,
                                                   {1080, 1080},
                                                   4.0,
                                                   "An editable launch announcement composed for social feeds.",
                                                   {"social", "announcement", "launch", "square"}};

constexpr CatalogueEntry story_promo_entry{"story-promo",
                                           "Story Promo",
                                           TemplateCategory::Social,
                                           TemplateAspectRatio::Vertical,
                                           {1080, 1920},
                                           5.0,
                                           "A media-first vertical story with an animated offer panel.",
                                           {"social", "story", "promo", "media", "vertical"}};

constexpr CatalogueEntry ui_like_button_entry{"ui-like-button",
                                              "Like Button",
                                              TemplateCategory::Ui,
                                              TemplateAspectRatio::Square,
                                              {1080, 1080},
                                              2.0,
                                              "A polished reaction-button microinteraction.",
                                              {"ui", "button", "like", "microinteraction"}};

} // namespace

TemplatePackage logo_pop(IdSource& ids) {
    ProjectBuilder project = start_project(logo_pop_entry, "Logo Pop", ids);
    project.background(ink)
        .gradient_rectangle("Logo tile", {340, 340}, {400, 400}, 96, violet, teal)
        .text("Logo", {435, 362}, "M", 250, {220, 300}, paper)
        .group("Logo", {"Logo tile", "Logo"})
        .clip("Logo pop", "Logo", In, 0, 0.9, pop_in())
        .clip("Logo settle", "Logo", Loop, 0.9, 1.2, pulse());
    return finish_package(logo_pop_entry, project,
                          {text_slot("initial", "Logo text", project.entity_id("Logo"), 3),
                           color_slot("brand", "Brand color", {ShapeFillTarget{project.entity_id("Logo tile")}})});
}

TemplatePackage logo_orbit(IdSource& ids) {
    ProjectBuilder project = start_project(logo_orbit_entry, "Orbit Logo", ids);
    project.background(paper)
        .ellipse("Logo core", {390, 390}, {300, 300}, ink)
        .ellipse("Orbit accent", {735, 515}, {54, 54}, coral)
        .text("Wordmark", {350, 495}, "ORBIT", 62, {380, 90}, paper)
        // Its box is centred on the core, and so is the word; started at the box's edge, its first letter would be
        // white on white.
        .text_alignment(TextAlignment::Center)
        .group("Orbit logo", {"Logo core", "Orbit accent", "Wordmark"})
        .clip("Orbit reveal", "Orbit logo", Custom, 0, 1.25,
              {track(PropertyKind::Rotation, TrackBlend::Add, {{0, -0.35f}, {1, 0.0f}})})
        .clip("Logo fade", "Orbit logo", In, 0, 0.6, fade_in())
        .clip("Satellite pulse", "Orbit accent", Loop, 1.2, 1.8, pulse());
    return finish_package(logo_orbit_entry, project,
                          {text_slot("wordmark", "Wordmark", project.entity_id("Wordmark"), 12),
                           color_slot("accent", "Accent color", {ShapeFillTarget{project.entity_id("Orbit accent")}})});
}

TemplatePackage bold_title(IdSource& ids) {
    ProjectBuilder project = start_project(bold_title_entry, "Bold Title", ids);
    project.background(ink)
        .rectangle("Accent bar", {112, 170}, {22, 380}, 11, amber)
        .text("Eyebrow", {180, 178}, "NEW RELEASE", 28, {600, 48}, amber)
        .text("Headline", {174, 238}, "MAKE IT\nMOVE.", 112, {890, 270}, paper)
        .clip("Headline rise", "Headline", In, 0, 0.9, rise(80))
        .clip("Headline reveal", "Headline", In, 0, 0.65, fade_in())
        .clip("Eyebrow rise", "Eyebrow", In, 0.18, 0.65, rise(28))
        .clip("Accent pop", "Accent bar", In, 0, 0.55, pop_in());
    return finish_package(
        bold_title_entry, project,
        {text_slot("eyebrow", "Eyebrow", project.entity_id("Eyebrow"), 28),
         text_slot("headline", "Headline", project.entity_id("Headline"), 42),
         color_slot("accent", "Accent color",
                    {ShapeFillTarget{project.entity_id("Accent bar")}, TextFillTarget{project.entity_id("Eyebrow")}})});
}

TemplatePackage kinetic_caption(IdSource& ids) {
    ProjectBuilder project = start_project(kinetic_caption_entry, "Kinetic Caption", ids);
    project.background(paper)
        .rectangle("Caption panel", {178, 275}, {924, 170}, 40, azure)
        .text("Caption", {240, 320}, "Ideas deserve motion", 58, {800, 82}, paper)
        .clip("Panel slide", "Caption panel", In, 0, 0.65, slide_x(-180))
        .clip("Caption slide", "Caption", In, 0.14, 0.72, slide_x(-110))
        .clip("Caption fade", "Caption", In, 0.14, 0.4, fade_in());
    return finish_package(kinetic_caption_entry, project,
                          {text_slot("caption", "Caption", project.entity_id("Caption"), 44),
                           color_slot("panel", "Panel color", {ShapeFillTarget{project.entity_id("Caption panel")}})});
}

TemplatePackage square_announcement(IdSource& ids) {
    ProjectBuilder project = start_project(square_announcement_entry, "Square Announcement", ids);
    project.background({0.97f, 0.94f, 0.88f, 1})
        .rectangle("Badge", {110, 125}, {280, 74}, 37, coral)
        .text("Badge label", {148, 146}, "SAVE THE DATE", 26, {220, 38}, paper)
        .text("Headline", {110, 280}, "THE BIG\nLAUNCH", 128, {860, 300}, ink)
        .text("Date", {115, 780}, "OCT 24", 62, {430, 90}, coral)
        .clip("Badge in", "Badge", In, 0, 0.55, pop_in())
        .clip("Headline rise", "Headline", In, 0.2, 0.9, rise(90))
        .clip("Date reveal", "Date", In, 0.8, 0.6, fade_in());
    return finish_package(
        square_announcement_entry, project,
        {text_slot("badge", "Badge", project.entity_id("Badge label"), 28),
         text_slot("headline", "Headline", project.entity_id("Headline"), 40),
         text_slot("date", "Date", project.entity_id("Date"), 20),
         color_slot("accent", "Accent color",
                    {ShapeFillTarget{project.entity_id("Badge")}, TextFillTarget{project.entity_id("Date")}})});
}

TemplatePackage story_promo(IdSource& ids) {
    ProjectBuilder project = start_project(story_promo_entry, "Story Promo", ids);
    project.background(ink)
        .media_placeholder("Hero media", {90, 160}, {900, 1040})
        .gradient_rectangle("Offer panel", {90, 1240}, {900, 470}, 56, violet, coral)
        .text("Headline", {150, 1325}, "YOUR STORY\nSTARTS HERE", 82, {760, 220}, paper)
        .text("Action", {150, 1600}, "SWIPE UP", 28, {320, 50}, paper)
        .clip("Media reveal", "Hero media", In, 0, 0.8, fade_in())
        .clip("Panel rise", "Offer panel", In, 0.45, 0.85, rise(160))
        .clip("Headline rise", "Headline", In, 0.65, 0.8, rise(80))
        .clip("Action pulse", "Action", Loop, 1.7, 3, pulse());
    return finish_package(story_promo_entry, project,
                          {media_slot("media", "Hero media", project.entity_id("Hero media")),
                           text_slot("headline", "Headline", project.entity_id("Headline"), 42),
                           text_slot("action", "Action", project.entity_id("Action"), 24),
                           color_slot("accent", "Accent color", {ShapeFillTarget{project.entity_id("Offer panel")}})});
}

TemplatePackage ui_like_button(IdSource& ids) {
    ProjectBuilder project = start_project(ui_like_button_entry, "Like Button", ids);
    project.background({0.94f, 0.95f, 0.97f, 1})
        .rectangle("Button", {270, 430}, {540, 220}, 110, paper)
        .stroke({0.82f, 0.84f, 0.88f, 1}, 5)
        .text("Icon", {345, 458}, "\u2665", 126, {150, 150}, coral)
        .text("Label", {520, 500}, "Like", 58, {210, 80}, ink)
        .clip("Heart pop", "Icon", In, 0, 0.65, pop_in())
        .clip("Button tap", "Button", Loop, 0, 0.65, pulse());
    return finish_package(ui_like_button_entry, project,
                          {text_slot("label", "Button label", project.entity_id("Label"), 16),
                           color_slot("accent", "Accent color", {TextFillTarget{project.entity_id("Icon")}})});
}

} // namespace corvane::templates::builtin
