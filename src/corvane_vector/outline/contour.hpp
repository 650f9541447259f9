#pragma once

#include "corvane_base/geometry/bezier_path.hpp"

namespace corvane::vector {

/// In pixels, between a curve and the lines that it is drawn with.
inline constexpr double flattening_tolerance = 0.05;

struct Vertex {
    Point point;
    /// False inside a curve, where a stroke bends rather than joins.
    bool is_corner = true;
    /// Along the subpath; filled in only when asked for.
    double distance = 0;
};

/// A subpath as straight lines, in its path's own coordinates. A closed one ends on its first point.
struct Contour {
    std::vector<Vertex> vertices;
    bool closed = false;
    /// Where the caps of a contour without length face.
    Vec2 direction{1, 0};
};

struct Flattening {
    /// From the path to pixels.
    Affine transform;
    /// In pixels. A curve that lies wholly to one side of it becomes one line, so any zoom costs the same.
    Rect window;
    /// In pixels: longer segments are halved first, to find the parts that can be skipped.
    double max_piece_size = 512;
    /// In pixels.
    double tolerance = flattening_tolerance;
    bool measures_distance = false;
    /// Leaves out the lines and curves wholly above, below or to the right of the window, cutting their subpaths
    /// there, for a stroke whose window holds its reach: what it draws there would change no pixel, so a long path
    /// costs only its pieces near the window. (Those to the left still count, as for a fill.)
    bool cuts_hidden = false;
    /// Joins the lines and curves on end that lie wholly above, below or to the right of the window, on one side of
    /// it, into one line, which stays on that side: a fill changes no pixel there, so a long outline costs only its
    /// pieces near the window.
    bool joins_hidden = false;
};

std::vector<Contour> flatten(const BezierPath& path, const Flattening& flattening);
/// Whole subpaths of a path, each beginning with its `Move`.
std::vector<Contour> flatten(std::span<const PathElement> subpaths, const Flattening& flattening);

} // namespace corvane::vector
