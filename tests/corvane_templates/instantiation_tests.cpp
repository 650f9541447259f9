#include "template_fixture.hpp"

#include "corvane_templates/instantiation.hpp"
#include "corvane_templates/slot_values.hpp"

#include <limits>

namespace corvane::templates::test {
namespace {

using namespace document;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

TemplateReplacement text(const char* slot, std::string value) { return {{slot}, std::move(value)}; }
TemplateReplacement color(const char* slot, Color value) { return {{slot}, value}; }

Result<InstantiatedTemplate, TemplateError> instantiate(const TemplatePackage& package,
                                                        std::vector<TemplateReplacement> replacements = {}) {
    IdSource ids;
    return instantiate_template(package, replacements, ids);
}

// The project with every id replaced by its place, so that two projects compare by content alone.
std::string content_of(const Project& project) {
    std::string text;
    for (const Entity& entity : project.entities.values()) {
        Entity plain = entity;
        text += plain.name + "|" + std::to_string(plain.z) + "|";
        if (plain.text()) text += plain.text()->content;
    }
    for (const AnimationClip& clip : project.timeline->clips.values()) {
        text += clip.name + ":" + std::to_string(clip.start_seconds) + "/" + std::to_string(clip.duration_seconds);
        for (const PropertyTrack& track : clip.tracks)
            for (const Keyframe& key : track.keyframes)
                text += "," + std::to_string(key.position) + "=" + std::to_string(std::get<float>(key.value));
    }
    return text;
}

TEST(TemplateInstantiation, copies_the_content_under_fresh_ids_and_the_template_name) {
    const TemplatePackage& card = builtin("product-feature-card");
    auto made = instantiate(card);
    ASSERT_TRUE(made.has_value()) << describe(made.error());
    const Project& project = made->project;
    EXPECT_EQ(project.name, "Product Feature Card");
    EXPECT_EQ(project.frame, card.project.frame);
    EXPECT_EQ(project.background_color, card.project.background_color);
    EXPECT_EQ(project.timeline->settings, card.project.timeline->settings);
    EXPECT_EQ(content_of(project), content_of(card.project));

    const auto template_ids = ids_of(card.project);
    const auto made_ids = ids_of(project);
    EXPECT_EQ(made_ids.size(), template_ids.size());
    for (const Uuid& id : made_ids) EXPECT_FALSE(template_ids.contains(id));

    // A second project from the same template can live beside the first.
    auto again = instantiate(card);
    ASSERT_TRUE(again.has_value());
    for (const Uuid& id : ids_of(again->project)) EXPECT_FALSE(made_ids.contains(id));

    ASSERT_EQ(made->slots.size(), card.slots.size());
    for (std::size_t index = 0; index < card.slots.size(); ++index)
        EXPECT_EQ(made->slots.entry_at(index).first, card.slots[index].id);
    const auto& title = std::get<TextSlot>(*made->slots.find({"title"}));
    EXPECT_EQ(project.entities.find(title.target)->name, "Feature title");
    const auto& accent = std::get<ColorSlot>(*made->slots.find({"accent"}));
    EXPECT_EQ(project.entities.find(std::get<TextFillTarget>(accent.targets[0]).entity)->name, "Feature number");
}

TEST(TemplateInstantiation, writes_texts_and_colours_into_their_targets) {
    const TemplatePackage& title = builtin("bold-title");
    const Color pink{1, 0.2f, 0.6f, 1}, bright{2, 0, 0, 1};
    auto made = instantiate(title, {text("headline", "SHIP IT"), color("accent", pink)});
    ASSERT_TRUE(made.has_value()) << describe(made.error());
    EXPECT_EQ(entity_named(made->project, "Headline").text()->content, "SHIP IT");
    EXPECT_EQ(entity_named(made->project, "Accent bar").shape()->fill->color, pink);
    EXPECT_EQ(entity_named(made->project, "Eyebrow").text()->style.fill, pink);
    EXPECT_EQ(entity_named(title.project, "Headline").text()->content, "MAKE IT\nMOVE.");

    // A gradient keeps its stops; only the colour under it changes. Colours out of 0..1 are taken as given.
    auto logo = instantiate(builtin("logo-pop"), {color("brand", bright)});
    ASSERT_TRUE(logo.has_value());
    const WireFill& fill = *entity_named(logo->project, "Logo tile").shape()->fill;
    EXPECT_EQ(fill.color, bright);
    EXPECT_EQ(fill.paint, entity_named(builtin("logo-pop").project, "Logo tile").shape()->fill->paint);

    // Only "Dot 2" takes the loader's primary colour.
    auto dots = instantiate(builtin("loader-dots"), {color("accent", pink)});
    ASSERT_TRUE(dots.has_value());
    EXPECT_EQ(entity_named(dots->project, "Dot 1").shape()->fill->color, palette::teal);
    EXPECT_EQ(entity_named(dots->project, "Dot 2").shape()->fill->color, pink);
    EXPECT_EQ(entity_named(dots->project, "Dot 3").shape()->fill->color, palette::coral);
}

TEST(TemplateInstantiation, measures_texts_in_characters) {
    const TemplatePackage& logo = builtin("logo-pop");
    EXPECT_EQ(error_text(instantiate(logo, {text("initial", "\u00e9\u00e9\u00e9")})), "accepted");
    EXPECT_EQ(error_text(instantiate(logo, {text("initial", "")})), "accepted");
    const auto refused = instantiate(logo, {text("initial", "ABCD")});
    EXPECT_EQ(error_text(refused), "slot initial accepts at most 3 characters");
    EXPECT_EQ(refused.error(),
              (TemplateError{.kind = TemplateError::Kind::TextTooLong, .slot = {"initial"}, .maximum = 3}));
}

TEST(TemplateInstantiation, checks_every_replacement_before_changing_anything) {
    SmallPackage small;
    const MediaReplacement picture{.bytes = placeholder_png(), .width = 4, .height = 3};
    const struct {
        const char* what;
        std::vector<TemplateReplacement> replacements;
        const char* expected;
    } cases[] = {
        {"two valid values for one slot",
         {text("title", "a"), text("title", "b")},
         "slot title has more than one replacement"},
        {"unknown slot before a long text",
         {text("nothing", "a"), text("title", "far too long")},
         "template has no slot named nothing"},
        {"a colour for a text", {color("title", palette::ink)}, "replacement type does not match slot title"},
        {"a text for media", {text("picture", "a")}, "replacement type does not match slot picture"},
        {"NaN colour", {color("colors", {nan, 0, 0, 1})}, "slot colors received an invalid color"},
        {"media without bytes",
         {{{"picture"}, MediaReplacement{.width = 1, .height = 1}}},
         "slot picture received invalid media"},
        {"media of width 0",
         {{{"picture"}, MediaReplacement{.bytes = placeholder_png(), .width = 0, .height = 1}}},
         "slot picture received invalid media"},
        {"media of NaN height",
         {{{"picture"}, MediaReplacement{.bytes = placeholder_png(), .width = 1, .height = nan}}},
         "slot picture received invalid media"},
        {"media", {{{"picture"}, picture}}, "accepted"},
        {"exactly the limit", {text("title", "12345")}, "accepted"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(error_text(instantiate(small.package, test.replacements)), test.expected) << test.what;

    auto made = instantiate(small.package, {{{"picture"}, picture}});
    ASSERT_TRUE(made.has_value());
    const Entity& placed = entity_named(made->project, "Picture");
    const ImageEntity& image = *placed.image();
    EXPECT_EQ(image.bytes.data(), picture.bytes.data());
    EXPECT_EQ(image.intrinsic_size, (Size{4, 3}));
    EXPECT_EQ(image.display_size, (Size{60, 45})) << "at its own aspect inside the slot's 60 x 60";
    EXPECT_EQ(placed.transform.position, (Position{120, 7.5f})) << "centred in it";

    small.package.preview.fps = 0;
    EXPECT_EQ(error_text(instantiate(small.package)),
              "invalid template package: preview timing must fit inside the template timeline");
}

TEST(TemplateSlotValues, read_what_each_slot_holds_now) {
    auto dots = resolve_template_slot_values(builtin("loader-dots"));
    ASSERT_TRUE(dots.has_value());
    ASSERT_EQ(dots->size(), 1u);
    EXPECT_EQ((*dots)[0].name, "Primary color");
    EXPECT_EQ(std::get<ColorSlotValue>((*dots)[0].value).colors, std::vector<Color>{palette::violet});

    auto story = resolve_template_slot_values(builtin("story-promo"));
    ASSERT_TRUE(story.has_value());
    EXPECT_EQ(std::get<MediaSlotValue>((*story)[0].value),
              (MediaSlotValue{.intrinsic_size = {1, 1}, .display_size = {900, 1040}, .format = ImageFormat::Png}));

    auto title = resolve_template_slot_values(builtin("bold-title"));
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(std::get<TextSlotValue>((*title)[1].value), (TextSlotValue{"MAKE IT\nMOVE.", 42}));
    EXPECT_EQ(std::get<ColorSlotValue>((*title)[2].value).colors, (std::vector<Color>{palette::amber, palette::amber}));

    SmallPackage small;
    small.package.project.entities.find(small.entity("Tile"))->shape()->fill.reset();
    const auto missing = resolve_template_slot_values(small.package);
    EXPECT_EQ(error_text(missing), "slot colors has no live target");
}

} // namespace
} // namespace corvane::templates::test
