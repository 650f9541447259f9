#include "template_fixture.hpp"

#include <cmath>
#include <functional>
#include <limits>

namespace corvane::templates::test {
namespace {

using namespace document;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr const char* accepted = "accepted";
constexpr const char* metadata = "invalid template package: metadata, duration, and hierarchy must be complete";
constexpr const char* preview = "invalid template package: preview timing must fit inside the template timeline";
constexpr const char* timeline = "invalid template package: metadata duration must match the project timeline";
constexpr const char* slot_ids = "invalid template package: slot IDs must be non-empty and unique";
constexpr const char* text_slot = "invalid template package: text slots must target text and allow content";
constexpr const char* media = "invalid template package: media slots must target image entities";
constexpr const char* no_targets = "invalid template package: color slots must have at least one target";
constexpr const char* bad_target = "invalid template package: color slot target is missing or incompatible";

struct ValidationCase {
    const char* what;
    std::function<void(SmallPackage&)> change;
    const char* expected;
};

void set_timeline(TemplatePackage& package, double seconds) {
    package.project.timeline.edit().settings.duration_seconds = seconds;
}

ColorSlot& color_slot(SmallPackage& small) { return std::get<ColorSlot>(small.package.slots[2].kind); }

const ValidationCase validation_cases[] = {
    {"the fixture", [](SmallPackage&) {}, accepted},
    {"empty slug", [](SmallPackage& s) { s.package.slug.clear(); }, metadata},
    {"empty name", [](SmallPackage& s) { s.package.name.clear(); }, metadata},
    {"no root", [](SmallPackage& s) { s.package.project.hierarchy.clear(); }, metadata},
    {"NaN duration before any preview check",
     [](SmallPackage& s) {
         s.package.duration_seconds = nan;
         s.package.preview.fps = 0;
     },
     metadata},
    {"zero duration", [](SmallPackage& s) { s.package.duration_seconds = 0; }, metadata},
    {"poster at the preview's end", [](SmallPackage& s) { s.package.preview.poster_time_seconds = 2; }, accepted},
    {"poster a hair beyond", [](SmallPackage& s) { s.package.preview.poster_time_seconds = std::nextafter(2.0, 3.0); },
     preview},
    {"poster before the start",
     [](SmallPackage& s) {
         s.package.preview.start_seconds = 0.5;
         s.package.preview.duration_seconds = 1;
         s.package.preview.poster_time_seconds = 0.4;
     },
     preview},
    {"fps 0", [](SmallPackage& s) { s.package.preview.fps = 0; }, preview},
    {"infinite fps", [](SmallPackage& s) { s.package.preview.fps = INFINITY; }, preview},
    {"negative start", [](SmallPackage& s) { s.package.preview.start_seconds = -0.1; }, preview},
    {"zero length", [](SmallPackage& s) { s.package.preview.duration_seconds = 0; }, preview},
    {"preview past the end", [](SmallPackage& s) { s.package.preview.duration_seconds = 2.1; }, preview},
    {"NaN poster", [](SmallPackage& s) { s.package.preview.poster_time_seconds = nan; }, preview},
    {"timeline 1e-15 off", [](SmallPackage& s) { set_timeline(s.package, 2 + 1e-15); }, timeline},
    {"timeline 1e-17 off", [](SmallPackage& s) { set_timeline(s.package, 2 + 1e-17); }, accepted},
    {"empty slot id, the only slot",
     [](SmallPackage& s) {
         s.package.slots.resize(1);
         s.package.slots[0].id.text.clear();
     },
     slot_ids},
    {"repeated slot id", [](SmallPackage& s) { s.package.slots[1].id = s.package.slots[0].id; }, slot_ids},
    {"slot ids differing in case", [](SmallPackage& s) { s.package.slots[1].id = {"TITLE"}; }, accepted},
    {"text limit 0", [](SmallPackage& s) { std::get<TextSlot>(s.package.slots[0].kind).max_characters = 0; },
     text_slot},
    {"text slot on a shape",
     [](SmallPackage& s) { std::get<TextSlot>(s.package.slots[0].kind).target = s.entity("Tile"); }, text_slot},
    {"media slot on a text",
     [](SmallPackage& s) { std::get<MediaSlot>(s.package.slots[1].kind).target = s.entity("Title"); }, media},
    {"colour slot without targets", [](SmallPackage& s) { color_slot(s).targets.clear(); }, no_targets},
    {"background with any id", [](SmallPackage& s) { color_slot(s).targets = {BackgroundTarget{}}; }, accepted},
    {"fill of an image", [](SmallPackage& s) { color_slot(s).targets = {ShapeFillTarget{s.entity("Picture")}}; },
     bad_target},
    {"stroke of a shape without one",
     [](SmallPackage& s) { color_slot(s).targets = {ShapeStrokeTarget{s.entity("Plain")}}; }, bad_target},
    {"text fill of a shape",
     [](SmallPackage& s) { color_slot(s).targets.push_back(TextFillTarget{s.entity("Plain")}); }, bad_target},
    {"fill of a shape without a fill",
     [](SmallPackage& s) {
         s.package.project.entities.find(s.entity("Plain"))->shape()->fill.reset();
         color_slot(s).targets = {ShapeFillTarget{s.entity("Plain")}};
     },
     bad_target},
    {"first problem wins: a bad slot id before a bad target",
     [](SmallPackage& s) {
         color_slot(s).targets.clear();
         s.package.slots[2].id = s.package.slots[0].id;
     },
     slot_ids},
};

TEST(TemplateValidation, checks_in_order_and_stops_at_the_first_problem) {
    for (const ValidationCase& test : validation_cases) {
        SmallPackage small;
        test.change(small);
        EXPECT_EQ(error_text(validate_template_package(small.package)), test.expected) << test.what;
    }
}

TEST(TemplateValidation, debug_form_names_the_variant_and_its_fields) {
    EXPECT_EQ(debug_text(slot_error(TemplateError::Kind::UnknownSlot, {"headline"})),
              "UnknownSlot(SlotId(\"headline\"))");
    EXPECT_EQ(debug_text({.kind = TemplateError::Kind::TextTooLong, .slot = {"initial"}, .maximum = 3}),
              "TextTooLong { slot: SlotId(\"initial\"), maximum: 3 }");
}

} // namespace
} // namespace corvane::templates::test
