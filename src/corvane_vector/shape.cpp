#include "corvane_vector/shape.hpp"

namespace corvane::vector {
namespace {

/// A run ends at the first subpath that begins past this many elements: enough that a band looks at few runs, few
/// enough that a run mostly lies where the band is.
constexpr std::size_t elements_per_piece = 128;

Rect element_bounds(const PathElement& element) {
    const Rect box = Rect::from_points(element.to, element.to);
    return element.verb == PathVerb::Curve ? box.including(element.control1).including(element.control2) : box;
}

std::vector<ShapePiece> pieces_of(const BezierPath& path) {
    const std::span<const PathElement> elements = path.elements();
    std::vector<ShapePiece> pieces;
    std::size_t first = 0;
    Rect bounds;
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const PathElement& element = elements[index];
        if (element.verb == PathVerb::Move && index - first >= elements_per_piece) {
            pieces.push_back({elements.subspan(first, index - first), bounds});
            first = index;
        }
        bounds = index == first ? element_bounds(element) : bounds.united(element_bounds(element));
    }
    if (first < elements.size()) pieces.push_back({elements.subspan(first), bounds});
    return pieces;
}

} // namespace

Shape::Shape(BezierPath path)
    : outline_([&] {
          auto outline = std::make_shared<Outline>();
          if (path.is_finite()) outline->path = std::move(path);
          outline->pieces = pieces_of(outline->path);
          return std::shared_ptr<const Outline>(std::move(outline));
      }()),
      bounds_(outline_->path.control_bounds().value_or(Rect{})) {}

Shape::Shape(const Rect& rect) : Shape(BezierPath::rectangle(rect)) { is_rectangle_ = true; }

Shape Shape::joined(std::vector<Shape> parts) {
    auto outline = std::make_shared<Outline>();
    Shape shape;
    bool bounded = false;
    for (const Shape& part : parts) {
        if (part.empty()) continue;
        outline->pieces.insert(outline->pieces.end(), part.pieces().begin(), part.pieces().end());
        shape.bounds_ = bounded ? shape.bounds_.united(part.bounds()) : part.bounds();
        bounded = true;
    }
    outline->parts = std::move(parts);
    shape.outline_ = std::move(outline);
    return shape;
}

const BezierPath& Shape::path() const {
    if (outline_->parts.empty()) return outline_->path;
    std::call_once(outline_->joined, [&] {
        for (const Shape& part : outline_->parts) outline_->joined_path.append(part.path());
    });
    return outline_->joined_path;
}

} // namespace corvane::vector
