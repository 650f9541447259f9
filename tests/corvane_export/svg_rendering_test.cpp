#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_export/svg/svg_export.hpp"
#include "fixtures.hpp"
#include "vector_scenes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

// The outside judge: the SVG drawn by rsvg-convert against our own picture of the same instant.

namespace corvane::test {
namespace {

using exporting::write_svg_document;
using namespace vector_scenes;

/// The file as the export writes it, its texts laid out by our own layout.
std::string exported_svg(const Project& project, double seconds) {
    const Project evaluated = evaluate_project_at(project, seconds);
    text_layout::TextLayoutContext layout = text_layout::new_text_layout_context();
    return write_svg_document(evaluated, exporting::lay_out_svg_texts(evaluated, layout));
}

Picture drawn_by_rsvg(const Project& project, double seconds, const std::string& name) {
    const ScratchFolder folder;
    const auto svg = folder.write(name + ".svg", exported_svg(project, seconds));
    const auto png = folder / (name + ".png");
    const auto result =
        run_command(fmt::format("rsvg-convert -w {0} -h {0} -o '{1}' '{2}' 2>&1", side, png.string(), svg.string()));
    EXPECT_TRUE(result.succeeded) << result.text;
    return picture_of(png);
}

/// Lines of text, one empty and one wrapped, outlined, and a heading whose stored box is far too small for it.
Project texts() {
    Sketch sketch(side, side);
    TextEntity lines = text("Ag\n\nwide words", 18, vector_scenes::blue);
    lines.sizing = TextSizing::Fixed;
    lines.display_size = {70, 100};
    lines.style.stroke = stroke_of(vector_scenes::red, 2);
    sketch.add(lines, at(8, 6));
    TextEntity heading = text("Hey", 30, green);
    heading.sizing = TextSizing::FitContent;
    heading.display_size = {20, 10};
    sketch.add(heading, at(60, 80));
    return sketch.project;
}

/// Names and a font family that hold characters XML cannot carry.
Project odd_names() {
    Sketch sketch(side, side);
    const EntityID box = sketch.add(rectangle(60, 40, solid(vector_scenes::blue)), at(10, 10));
    sketch.entity(box).name = "Bad\x01Name\xef\xbf\xbf";
    TextEntity label = text("Ag", 30, green);
    label.style.font_family = "Rob\x02oto";
    const EntityID words = sketch.add(label, at(20, 60));
    sketch.entity(words).name = "Title\x1b";
    return sketch.project;
}

TEST(SvgRendering, MatchesOurPictureOfTheSameInstant) {
    struct Case {
        std::string name;
        Project project;
        double seconds;
    };
    const Case cases[] = {
        {"stroked-star", stroked_star(), 0},
        {"pills", pills(), 0},
        {"gradients", gradients(), 0},
        {"flips", flips(), 0},
        {"animated", animated(), 0.5},
        {"texts", texts(), 0},
        {"odd-names", odd_names(), 0},
        {"phone-photo", phone_photo(), 0},
        {"phone-png", phone_photo(ImageFormat::Png), 0},
    };
    for (const Case& c : cases) {
        const Picture ours = render(c.project, side, side, c.seconds);
        const Picture theirs = drawn_by_rsvg(c.project, c.seconds, c.name);
        ours.keep("svg-" + c.name + "-ours");
        theirs.keep("svg-" + c.name + "-rsvg");
        EXPECT_GT(share_painted(ours), 0.05) << c.name;
        EXPECT_LT(share_differing(ours, theirs), most_differing_share) << c.name;
    }
}

// The comparison itself must notice a shape out of place.
TEST(SvgRendering, NoticesAShapeOutOfPlace) {
    const Project project = flips();
    Project unflipped = project;
    for (auto& [id, entity] : unflipped.entities) entity.transform.scale_x = std::abs(entity.transform.scale_x);
    EXPECT_GT(share_differing(render(project, side, side), drawn_by_rsvg(unflipped, 0, "unflipped")),
              10 * most_differing_share);
}

} // namespace
} // namespace corvane::test
