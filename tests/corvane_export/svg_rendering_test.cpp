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

Picture drawn_by_rsvg(const Project& project, double seconds, const std::string& name) {
    const ScratchFolder folder;
    const auto svg = folder.write(name + ".svg", write_svg_document(evaluate_project_at(project, seconds)));
    const auto png = folder / (name + ".png");
    const auto result =
        run_command(fmt::format("rsvg-convert -w {0} -h {0} -o '{1}' '{2}' 2>&1", side, png.string(), svg.string()));
    EXPECT_TRUE(result.succeeded) << result.text;
    return picture_of(png);
}

TEST(SvgRendering, MatchesOurPictureOfTheSameInstant) {
    struct Case {
        std::string name;
        Project project;
        double seconds;
    };
    const Case cases[] = {
        {"stroked-star", stroked_star(), 0}, {"pills", pills(), 0},
        {"gradients", gradients(), 0},       {"flips", flips(), 0},
        {"animated", animated(), 0.5},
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
