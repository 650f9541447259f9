#include "corvane_document/evaluation/size_property.hpp"

#include "corvane_base/numeric.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_document/evaluation/blending.hpp"
#include "corvane_document/evaluation/bounds.hpp"

namespace corvane::document {
namespace {

struct Axis {
    float Position::*coordinate;
    float Size::*extent;
};

struct Stretch {
    Axis axis;
    float origin;
    float factor;

    void move(Position& point) const { point.*axis.coordinate = origin + factor * (point.*axis.coordinate - origin); }

    void operator()(ArcGeometry& arc) const {
        ArcGeometry stretched = arc;
        move(stretched.center);
        stretched.radii.*axis.extent *= factor;
        if (validate_arc(stretched)) arc = stretched;
    }

    void operator()(StarGeometry& star) const {
        StarGeometry stretched = star;
        move(stretched.center);
        stretched.outer_radius *= factor;
        stretched.inner_radius *= factor;
        if (validate_star(stretched)) star = stretched;
    }

    void operator()(LineGeometry& line) const {
        move(line.from);
        move(line.to);
    }

    void operator()(PolygonGeometry& polygon) const {
        for (Position& point : polygon.points) move(point);
    }

    void operator()(PathGeometry& path) const {
        for (PathSubpath& subpath : path.subpaths) {
            for (PathNode& node : subpath.nodes) {
                move(node.position);
                if (node.in_handle) move(*node.in_handle);
                if (node.out_handle) move(*node.out_handle);
            }
        }
    }
};

} // namespace

void apply_size_property(Entity& entity, PropertyKind dimension, TrackBlend blend, const KeyframeValue& sample) {
    if (kind_of(sample) != KeyframeValueKind::Scalar) return;
    const Axis axis =
        dimension == PropertyKind::Width ? Axis{&Position::x, &Size::width} : Axis{&Position::y, &Size::height};

    const auto resize = [&](Size& size) { blend_scalar(size.*axis.extent, sample, blend, positive_scalar); };
    const auto stretch = [&](auto& geometry) {
        const auto bounds = entity_local_bounds(entity);
        const float extent = bounds ? bounds->size().*axis.extent : 0;
        if (!(extent > f32_epsilon)) return;
        float target = std::min(extent, positive_scalar.max);
        blend_scalar(target, sample, blend, positive_scalar);
        if (std::isfinite(target / extent)) Stretch{axis, bounds->min.*axis.coordinate, target / extent}(geometry);
    };
    const auto resize_shape = [&](Shape& shape) {
        match(
            shape.geometry, [&](RectangleGeometry& rectangle) { resize(rectangle.size); },
            [&](EllipseGeometry& ellipse) { resize(ellipse.size); }, stretch);
    };
    match(entity.kind, resize_shape, [&](auto& boxed) { resize(boxed.display_size); });
}

} // namespace corvane::document
