#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::document {

using namespace json;

// clang-format off
const Form<GradientStop>& json_form(Of<GradientStop>) {
    static constexpr auto form = record<GradientStop>("GradientStop",
        required<&GradientStop::offset>("offset"),
        required<&GradientStop::color>("color"));
    return form;
}

const Form<FillPaint>& json_form(Of<FillPaint>) {
    static constexpr auto linear = variant_record<LinearGradient>("FillPaint::LinearGradient",
        required<&LinearGradient::start>("start"),
        required<&LinearGradient::end>("end"),
        required<&LinearGradient::stops, validate_gradient_stops>("stops"));
    static constexpr auto radial = variant_record<RadialGradient>("FillPaint::RadialGradient",
        required<&RadialGradient::center>("center"),
        required<&RadialGradient::radius>("radius"),
        required<&RadialGradient::stops, validate_gradient_stops>("stops"));
    static constexpr auto form = tagged_by_member("FillPaint", "type",
        plain<SolidPaint>("solid"),
        with_fields("linear_gradient", linear),
        with_fields("radial_gradient", radial));
    return form;
}

const Form<WireFill>& json_form(Of<WireFill>) {
    static constexpr auto form = record<WireFill>("WireFill",
        required<&WireFill::color>("color"),
        omissible<&WireFill::paint>("paint"))
    .checked_by<validate_wire_fill>();
    return form;
}

const Form<WireStroke>& json_form(Of<WireStroke>) {
    static constexpr auto form = record<WireStroke>("WireStroke",
        required<&WireStroke::color>("color"),
        required<&WireStroke::width>("width"),
        defaulted<&WireStroke::alignment>("alignment"),
        defaulted<&WireStroke::cap>("cap"),
        defaulted<&WireStroke::join>("join"),
        defaulted<&WireStroke::miter_limit>("miter_limit"),
        defaulted<&WireStroke::dash_pattern, validate_dash_pattern>("dash_pattern"),
        defaulted<&WireStroke::dash_offset>("dash_offset"))
    .checked_by<validate_stroke>();
    return form;
}
// clang-format on

} // namespace corvane::document
