#pragma once

#include "corvane_base/geometry/bezier_path.hpp"

#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace corvane::vector {

/// Whole subpaths of a shape, in order, and the box around their points and handles.
struct ShapePiece {
    std::span<const PathElement> elements;
    Rect bounds;
};

/// An immutable outline, shared by its copies: make one for a glyph and draw it any number of times.
/// Its inside follows the non-zero rule. A path with a non-finite point makes an empty shape.
class Shape {
public:
    Shape(BezierPath path);
    /// A clip that is known to be a rectangle costs nothing while its content stays inside.
    Shape(const Rect& rect);
    /// The parts' outlines one after another, which fill as the one path of them all would. The parts are shared,
    /// not copied, until the path is asked for, so that a long text set again rejoins only the lines it changed.
    static Shape joined(std::vector<Shape> parts);

    const BezierPath& path() const;
    bool empty() const { return outline_->pieces.empty(); }
    /// Around the points and handles.
    const Rect& bounds() const { return bounds_; }
    bool is_rectangle() const { return is_rectangle_; }
    /// The path in runs of whole subpaths, so that a band or tile can pass over the runs it does not touch: one run
    /// for a small path, many for a long text.
    std::span<const ShapePiece> pieces() const { return outline_->pieces; }

private:
    struct Outline {
        BezierPath path;
        std::vector<ShapePiece> pieces;
        /// Of a joined shape, whose path is written out the first time it is asked for.
        std::vector<Shape> parts;
        mutable std::once_flag joined;
        mutable BezierPath joined_path;
    };
    Shape() = default;
    std::shared_ptr<const Outline> outline_;
    Rect bounds_;
    bool is_rectangle_ = false;
};

} // namespace corvane::vector
