#include "corvane_import_svg/path_data.hpp"

#include "corvane_import_svg/svg_values.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace corvane::import_svg {
namespace {

bool is_command(char c) { return std::string_view("MmLlHhVvCcSsQqTtAaZz").find(c) != std::string_view::npos; }

/// Reads one path; the state is what the next command's relative and smooth forms refer to.
class PathReader {
public:
    explicit PathReader(std::string_view data) : scanner_(data) {}

    ParsedPathData read() {
        char command = 0;
        while (!scanner_.at_end()) {
            const char next = scanner_.peek();
            if (is_command(next)) {
                // Path data begins with a moveto.
                if (command == 0 && next != 'M' && next != 'm') return cut();
                command = next;
                scanner_.advance();
            } else if (command == 0 || command == 'Z' || command == 'z') {
                return cut();
            }
            // A moveto's further pairs are linetos.
            if (!step(command)) return cut();
            if (command == 'M') command = 'L';
            if (command == 'm') command = 'l';
            scanner_.skip_separator();
        }
        return {std::move(path_), true};
    }

private:
    ParsedPathData cut() { return {std::move(path_), false}; }

    std::optional<Point> point(bool relative) {
        const auto x = scanner_.number();
        if (!x) return std::nullopt;
        scanner_.skip_separator();
        const auto y = scanner_.number();
        if (!y) return std::nullopt;
        scanner_.skip_separator();
        Point p{*x, *y};
        return relative ? p + current_ : p;
    }

    std::optional<double> coordinate() {
        const auto value = scanner_.number();
        if (value) scanner_.skip_separator();
        return value;
    }

    bool step(char command) {
        const bool relative = command >= 'a' && command <= 'z';
        const char upper = relative ? static_cast<char>(command - 'a' + 'A') : command;
        const char previous = std::exchange(previous_, upper);
        switch (upper) {
        case 'M': {
            const auto to = point(relative);
            if (!to) return false;
            path_.move_to(*to);
            current_ = start_ = *to;
            control_ = *to;
            return true;
        }
        case 'Z':
            path_.close();
            current_ = control_ = start_;
            return true;
        case 'L': {
            const auto to = point(relative);
            if (!to) return false;
            line(*to);
            return true;
        }
        case 'H': {
            const auto x = coordinate();
            if (!x) return false;
            line({relative ? current_.x + *x : *x, current_.y});
            return true;
        }
        case 'V': {
            const auto y = coordinate();
            if (!y) return false;
            line({current_.x, relative ? current_.y + *y : *y});
            return true;
        }
        case 'C': {
            const auto c1 = point(relative), c2 = c1 ? point(relative) : std::nullopt;
            const auto to = c2 ? point(relative) : std::nullopt;
            if (!to) return false;
            curve(*c1, *c2, *to);
            return true;
        }
        case 'S': {
            const Point c1 = previous == 'C' || previous == 'S' ? current_ * 2 - control_ : current_;
            const auto c2 = point(relative), to = c2 ? point(relative) : std::nullopt;
            if (!to) return false;
            curve(c1, *c2, *to);
            return true;
        }
        case 'Q': {
            const auto c = point(relative), to = c ? point(relative) : std::nullopt;
            if (!to) return false;
            quadratic(*c, *to);
            return true;
        }
        case 'T': {
            const Point c = previous == 'Q' || previous == 'T' ? current_ * 2 - control_ : current_;
            const auto to = point(relative);
            if (!to) return false;
            quadratic(c, *to);
            return true;
        }
        case 'A': {
            const auto rx = coordinate(), ry = rx ? coordinate() : std::nullopt;
            const auto rotation = ry ? coordinate() : std::nullopt;
            const auto large = rotation ? scanner_.flag() : std::nullopt;
            if (large) scanner_.skip_separator();
            const auto sweep = large ? scanner_.flag() : std::nullopt;
            if (sweep) scanner_.skip_separator();
            const auto to = sweep ? point(relative) : std::nullopt;
            if (!to) return false;
            begin_segment();
            append_svg_arc(path_, current_, {*rx, *ry}, *rotation, *large, *sweep, *to);
            current_ = control_ = *to;
            return true;
        }
        default: return false;
        }
    }

    /// A drawing command right after a close starts again from the closed subpath's first point.
    void begin_segment() {
        if (path_.empty() || path_.elements().back().verb == PathVerb::Close) path_.move_to(current_);
    }

    void line(Point to) {
        begin_segment();
        path_.line_to(to);
        current_ = control_ = to;
    }

    void curve(Point c1, Point c2, Point to) {
        begin_segment();
        path_.curve_to(c1, c2, to);
        control_ = c2;
        current_ = to;
    }

    void quadratic(Point c, Point to) {
        begin_segment();
        path_.quad_to(c, to);
        control_ = c;
        current_ = to;
    }

    NumberScanner scanner_;
    BezierPath path_;
    Point current_, start_, control_;
    char previous_ = 0;
};

double angle_between(Vec2 u, Vec2 v) {
    const double sign = u.x * v.y - u.y * v.x < 0 ? -1 : 1;
    const double cosine = std::clamp((u.x * v.x + u.y * v.y) / (u.length() * v.length()), -1.0, 1.0);
    return sign * std::acos(cosine);
}

} // namespace

ParsedPathData parse_path_data(std::string_view data) { return PathReader(data).read(); }

void append_svg_arc(BezierPath& path, Point from, Vec2 radii, double x_rotation_degrees, bool large_arc, bool sweep,
                    Point to) {
    double rx = std::abs(radii.x), ry = std::abs(radii.y);
    if (from.x == to.x && from.y == to.y) return;
    if (rx == 0 || ry == 0) return path.line_to(to);
    // The conversion from endpoints to a centre, as the SVG implementation notes give it.
    const double phi = x_rotation_degrees * std::numbers::pi / 180;
    const double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
    const double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
    const double x1 = cos_phi * dx + sin_phi * dy, y1 = -sin_phi * dx + cos_phi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double root = denominator > 0 ? std::sqrt(std::max(numerator, 0.0) / denominator) : 0;
    if (large_arc == sweep) root = -root;
    const double cx1 = root * rx * y1 / ry, cy1 = -root * ry * x1 / rx;
    const Point center{cos_phi * cx1 - sin_phi * cy1 + (from.x + to.x) / 2,
                       sin_phi * cx1 + cos_phi * cy1 + (from.y + to.y) / 2};
    const double start = angle_between({1, 0}, {(x1 - cx1) / rx, (y1 - cy1) / ry});
    double delta = angle_between({(x1 - cx1) / rx, (y1 - cy1) / ry}, {(-x1 - cx1) / rx, (-y1 - cy1) / ry});
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;

    const int segments = std::clamp(static_cast<int>(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)), 1, 4);
    const double step = delta / segments;
    const double reach = 4.0 / 3 * std::tan(step / 4);
    const auto on_ellipse = [&](double angle) {
        const double x = rx * std::cos(angle), y = ry * std::sin(angle);
        return Point{center.x + cos_phi * x - sin_phi * y, center.y + sin_phi * x + cos_phi * y};
    };
    const auto derivative = [&](double angle) {
        const double x = -rx * std::sin(angle), y = ry * std::cos(angle);
        return Vec2{cos_phi * x - sin_phi * y, sin_phi * x + cos_phi * y};
    };
    for (int segment = 0; segment < segments; ++segment) {
        const double a0 = start + step * segment, a1 = a0 + step;
        const Point p0 = on_ellipse(a0);
        const Point p1 = segment + 1 == segments ? to : on_ellipse(a1);
        path.curve_to(p0 + derivative(a0) * reach, on_ellipse(a1) - derivative(a1) * reach, p1);
    }
}

} // namespace corvane::import_svg
