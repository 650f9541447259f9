#include "template_fixture.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_document/scene/project_admission.hpp"
#include "support/text_fit.hpp"

namespace corvane::templates::test {
namespace {

using namespace document;

TEST(BuiltinTemplates, are_fifteen_valid_packages_in_gallery_order_with_43_slots) {
    const auto list = builtin_templates();
    std::vector<std::string> slugs;
    std::size_t slots = 0;
    for (const TemplatePackage& package : list) {
        slugs.push_back(package.slug);
        slots += package.slots.size();
        EXPECT_TRUE(validate_template_package(package).has_value()) << package.slug;
        EXPECT_TRUE(validate_incoming_project(Scene{}, ProjectID{Uuid{1, 2}}, package.project).has_value())
            << package.slug;
        EXPECT_EQ(package.preview,
                  (TemplatePreview{0, package.duration_seconds, 0.45 * package.duration_seconds, 30, true}))
            << package.slug;
        EXPECT_EQ(package.project.timeline->settings.frames_per_second, 60);
        std::int32_t z = 0;
        for (const Entity& entity : package.project.entities.values()) EXPECT_EQ(entity.z, z++) << package.slug;
    }
    EXPECT_EQ(slugs,
              (std::vector<std::string>{"logo-pop", "logo-orbit", "bold-title", "kinetic-caption",
                                        "square-announcement", "story-promo", "ui-like-button", "ui-notification",
                                        "product-spotlight", "product-feature-card", "lower-third-clean",
                                        "lower-third-accent", "testimonial-card", "loader-dots", "loader-ring"}));
    EXPECT_EQ(slots, 43u);
    EXPECT_EQ(builtin("kinetic-caption").preview.poster_time_seconds, 1.1700000000000002);
}

TEST(BuiltinTemplates, are_built_once_per_process_and_afresh_on_request) {
    EXPECT_EQ(builtin_templates().data(), builtin_templates().data());
    const std::vector<TemplatePackage> again = build_builtin_templates();
    for (std::size_t index = 0; index < again.size(); ++index) {
        const auto shared = ids_of(builtin_templates()[index].project);
        for (const Uuid& id : ids_of(again[index].project)) EXPECT_FALSE(shared.contains(id));
    }
}

TEST(BuiltinTemplates, groups_hold_their_children_and_end_the_root_list) {
    for (std::string_view slug : {"logo-pop", "ui-notification", "logo-orbit", "lower-third-clean", "loader-ring"}) {
        const Project& project = builtin(slug).project;
        ASSERT_EQ(project.groups.size(), 1u) << slug;
        const auto& [group_id, group] = project.groups.entry_at(0);
        EXPECT_EQ(project.hierarchy.back(), HierarchyNode(group_id)) << slug;
        for (const HierarchyNode& child : group.children)
            EXPECT_EQ(std::ranges::count(project.hierarchy, child), 0) << slug;
    }
    EXPECT_EQ(builtin("logo-pop").project.hierarchy.size(), 1u);
    EXPECT_EQ(builtin("ui-notification").project.hierarchy.size(), 1u);
    EXPECT_TRUE(builtin("bold-title").project.groups.empty());
}

TEST(BuiltinTemplates, texts_break_lines_with_a_line_break) {
    for (const TemplatePackage& package : builtin_templates())
        for (const Entity& entity : package.project.entities.values())
            if (entity.text()) {
                EXPECT_EQ(entity.text()->content.find("\\n"), std::string::npos) << entity.name;
            }
    const std::string& headline = entity_named(builtin("bold-title").project, "Headline").text()->content;
    EXPECT_EQ(headline, "MAKE IT\nMOVE.");
    EXPECT_EQ(utf8::character_count(headline), 13u);
}

// Each template has one canvas, the size the gallery lists it under; its own texts must fit their boxes there, as
// the gallery's tiles and a project made from it show them.
TEST(BuiltinTemplates, texts_fit_their_boxes) {
    auto context = text_layout::new_text_layout_context(text_layout::SystemFonts::Exclude);
    for (const TemplatePackage& package : builtin_templates())
        for (const corvane::test::TextPastItsBox& text :
             corvane::test::texts_past_their_boxes(context, package.project))
            ADD_FAILURE() << package.slug << ": " << corvane::test::describe(text);
}

TEST(BuiltinTemplates, placeholder_people_fit_their_lengths) {
    const struct {
        const char* slug;
        const char* entity;
        std::size_t characters;
    } people[] = {{"lower-third-clean", "Name", 10},
                  {"lower-third-accent", "Name", 11},
                  {"testimonial-card", "Name", 10},
                  {"testimonial-card", "Role", 18}};
    for (const auto& person : people) {
        const std::string& text = entity_named(builtin(person.slug).project, person.entity).text()->content;
        EXPECT_EQ(utf8::character_count(text), person.characters) << person.slug << " " << text;
    }
    EXPECT_NE(entity_named(builtin("testimonial-card").project, "Role").text()->content.find(", "), std::string::npos);
}

TEST(BuiltinTemplates, keep_the_authored_details) {
    const Project& orbit = builtin("logo-orbit").project;
    const AnimationClip& reveal = orbit.timeline->clips.entry_at(0).second;
    EXPECT_EQ(reveal.name, "Orbit reveal");
    EXPECT_EQ(reveal.tracks[0].blend, TrackBlend::Add);
    EXPECT_EQ(std::get<float>(reveal.tracks[0].keyframes[0].value), -0.35f);
    EXPECT_EQ(std::get<float>(reveal.tracks[0].keyframes[1].value), 0.0f);
    EXPECT_EQ(reveal.tracks[0].keyframes[0].easing, Easing(CubicBezierEasing{0.22f, 1, 0.36f, 1}));

    const TemplatePackage& button = builtin("ui-like-button");
    const WireStroke& stroke = *entity_named(button.project, "Button").shape()->stroke;
    EXPECT_EQ(stroke, (WireStroke{.color = {0.82f, 0.84f, 0.88f, 1}, .width = 5}));
    const auto& accent = std::get<ColorSlot>(button.slots[1].kind);
    ASSERT_EQ(accent.targets.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<TextFillTarget>(accent.targets[0]));

    const Project& ring = builtin("loader-ring").project;
    EXPECT_EQ(std::get<float>(ring.timeline->clips.entry_at(0).second.tracks[0].keyframes[1].value), 6.2831855f);
    for (std::string_view slug : {"lower-third-clean", "lower-third-accent"})
        EXPECT_EQ(builtin(slug).project.background_color.a, 0) << slug;

    const Project& dots = builtin("loader-dots").project;
    for (const AnimationClip& clip : dots.timeline->clips.values())
        EXPECT_DOUBLE_EQ(clip.start_seconds + clip.duration_seconds, 2.4) << clip.name;
    EXPECT_EQ(builtin("product-feature-card").project.name, "Product Feature");
}

} // namespace
} // namespace corvane::templates::test
