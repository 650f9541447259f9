#include "corvane_import_svg/even_odd_outline.hpp"

#include <gmock/gmock.h>

#include <random>

namespace corvane::import_svg {
namespace {

/// Whether the even-odd rule covers `p`: an odd count of crossings of a ray to the right.
bool odd_at(const std::vector<Polyline>& outlines, Point p) {
    bool odd = false;
    for (const Polyline& outline : outlines) {
        const auto& points = outline.points;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point a = points[i], b = points[(i + 1) % points.size()];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) odd = !odd;
        }
    }
    return odd;
}

/// Points of a grid over the square of side 100 where the two fills disagree; a point next to an outline may, by
/// the flattening of curves.
int disagreements(const BezierPath& original, const BezierPath& converted) {
    const auto before = original.flattened(0.001);
    const auto after = converted.flattened(0.001);
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const Point p{x + 0.37, y + 0.61};
            if (odd_at(before, p) != (winding_number(after, p) != 0)) ++wrong;
        }
    return wrong;
}

TEST(EvenOddOutline, FillsByTheNonZeroRuleWhatTheEvenOddRuleCovers) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0, 100);
    for (int drawing = 0; drawing < 20; ++drawing) {
        // Closed outlines of random corners, which cross themselves and each other.
        BezierPath path;
        for (int outline = 0; outline < 1 + drawing % 3; ++outline) {
            path.move_to({coordinate(random), coordinate(random)});
            for (int corner = 0; corner < 3 + drawing % 7; ++corner)
                path.line_to({coordinate(random), coordinate(random)});
            path.close();
        }
        const auto converted = even_odd_as_nonzero(path);
        ASSERT_TRUE(converted);
        EXPECT_LE(disagreements(path, *converted), 3) << "drawing " << drawing;
    }
}

TEST(EvenOddOutline, OutlinesLyingOnEachOtherCancelOrJoin) {
    // Two squares that share a side, one drawn twice over, and a curve that crosses both copies at the same points.
    BezierPath path = BezierPath::rectangle({10, 10, 50, 50});
    path.append(BezierPath::rectangle({50, 10, 90, 50}));
    path.append(BezierPath::rectangle({50, 10, 90, 50}));
    path.move_to({5, 80});
    path.curve_to({40, -20}, {60, 120}, {95, 30});
    path.line_to({95, 95});
    path.close();
    const auto converted = even_odd_as_nonzero(path);
    ASSERT_TRUE(converted);
    EXPECT_LE(disagreements(path, *converted), 3);
}

} // namespace
} // namespace corvane::import_svg
