#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::document {

using namespace json;

// clang-format off
const Form<Color>& json_form(Of<Color>) {
    static constexpr auto form = record<Color>("Color",
        required<&Color::r>("r"),
        required<&Color::g>("g"),
        required<&Color::b>("b"),
        required<&Color::a>("a"));
    return form;
}

const Form<Position>& json_form(Of<Position>) {
    static constexpr auto form = record<Position>("Position",
        required<&Position::x>("x"),
        required<&Position::y>("y"));
    return form;
}

const Form<Size>& json_form(Of<Size>) {
    static constexpr auto form = record<Size>("Size",
        required<&Size::width>("width"),
        required<&Size::height>("height"));
    return form;
}

const Form<Vector3>& json_form(Of<Vector3>) {
    static constexpr auto form = record<Vector3>("Vector3",
        required<&Vector3::x>("x"),
        required<&Vector3::y>("y"),
        required<&Vector3::z>("z"));
    return form;
}

const Form<Frame>& json_form(Of<Frame>) {
    static constexpr auto form = record<Frame>("Frame",
        required<&Frame::min>("min"),
        required<&Frame::max>("max"));
    return form;
}

const Form<Transform>& json_form(Of<Transform>) {
    static constexpr auto form = record<Transform>("Transform",
        required<&Transform::position>("position"),
        required<&Transform::scale>("scale"),
        omissible<&Transform::scale_x>("scale_x"),
        omissible<&Transform::scale_y>("scale_y"),
        required<&Transform::rotation>("rotation"),
        required<&Transform::opacity>("opacity"));
    return form;
}

const Form<PathNode>& json_form(Of<PathNode>) {
    static constexpr auto form = record<PathNode>("PathNode",
        required<&PathNode::position>("position"),
        nullable<&PathNode::in_handle>("in_handle"),
        nullable<&PathNode::out_handle>("out_handle"));
    return form;
}

const Form<PathSubpath>& json_form(Of<PathSubpath>) {
    static constexpr auto form = record<PathSubpath>("PathSubpath",
        required<&PathSubpath::nodes>("nodes"),
        required<&PathSubpath::closed>("closed"));
    return form;
}

const Form<PathGeometry>& json_form(Of<PathGeometry>) {
    static constexpr auto form = record<PathGeometry>("PathGeometry",
        required<&PathGeometry::subpaths>("subpaths"));
    return form;
}

const Form<ArcGeometry>& json_form(Of<ArcGeometry>) {
    static constexpr auto form = record<ArcGeometry>("Wire",
        required<&ArcGeometry::center>("center"),
        required<&ArcGeometry::radii>("radii"),
        required<&ArcGeometry::start_angle_degrees>("start_angle_degrees"),
        required<&ArcGeometry::sweep_angle_degrees>("sweep_angle_degrees"),
        required<&ArcGeometry::inner_radius>("inner_radius"))
    .checked_by<validate_arc>();
    return form;
}

const Form<StarGeometry>& json_form(Of<StarGeometry>) {
    static constexpr auto form = record<StarGeometry>("Wire",
        required<&StarGeometry::center>("center"),
        required<&StarGeometry::outer_radius>("outer_radius"),
        required<&StarGeometry::inner_radius>("inner_radius"),
        required<&StarGeometry::point_count>("point_count"),
        required<&StarGeometry::rotation_degrees>("rotation_degrees"))
    .checked_by<validate_star>();
    return form;
}

const Form<ShapeGeometry>& json_form(Of<ShapeGeometry>) {
    static constexpr auto rectangle = variant_record<RectangleGeometry>("ShapeGeometry::Rectangle",
        required<&RectangleGeometry::size>("size"),
        required<&RectangleGeometry::corner_radius>("corner_radius"));
    static constexpr auto ellipse = variant_record<EllipseGeometry>("ShapeGeometry::Ellipse",
        required<&EllipseGeometry::size>("size"));
    static constexpr auto line = variant_record<LineGeometry>("ShapeGeometry::Line",
        required<&LineGeometry::from>("from"),
        required<&LineGeometry::to>("to"));
    static constexpr auto polygon = variant_record<PolygonGeometry>("ShapeGeometry::Polygon",
        required<&PolygonGeometry::points>("points"));
    static constexpr auto form = tagged_by_key(
        with_fields("rectangle", rectangle),
        with_fields("ellipse", ellipse),
        with_value<ArcGeometry>("arc"),
        with_value<StarGeometry>("star"),
        with_fields("line", line),
        with_fields("polygon", polygon),
        with_value<PathGeometry>("path"));
    return form;
}
// clang-format on

} // namespace corvane::document
