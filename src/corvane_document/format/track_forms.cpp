#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::document {

using namespace json;

namespace {

// clang-format off
constexpr auto effect_property = variant_record<EffectProperty>("AnimatedProperty::Effect",
    required<&EffectProperty::effect>("effect"),
    required<&EffectProperty::parameter>("parameter"));

constexpr auto mask_property = variant_record<MaskProperty>("AnimatedProperty::Mask",
    required<&MaskProperty::mask>("mask"),
    required<&MaskProperty::parameter>("parameter"));
// clang-format on

bool read_property(Reader& reader, Value value, AnimatedProperty& property) {
    const auto named = NamedCase::read(reader, value, word_form<property_kind_words>.names());
    if (!named) return false;
    property = property_kind_words.rows[named->index].value;
    switch (property.kind) {
    case PropertyKind::Effect: return named->read_fields(reader, effect_property.table(), &property.effect);
    case PropertyKind::Mask: return named->read_fields(reader, mask_property.table(), &property.mask);
    default: return named->read_nothing(reader);
    }
}

void write_property(Writer& writer, const AnimatedProperty& property) {
    const std::string_view name = property_info(property.kind).word;
    if (property.kind != PropertyKind::Effect && property.kind != PropertyKind::Mask) return writer.value(name);
    writer.begin_object();
    writer.key(name);
    if (property.kind == PropertyKind::Effect) {
        effect_property.write(writer, property.effect);
    } else {
        mask_property.write(writer, property.mask);
    }
    writer.end_object();
}

constexpr std::string_view word_of(KeyframeValueKind kind) { return keyframe_value_kind_words.text(kind); }

} // namespace

// clang-format off
const Form<Easing>& json_form(Of<Easing>) {
    static constexpr auto cubic_bezier = variant_record<CubicBezierEasing>("Easing::CubicBezier",
        required<&CubicBezierEasing::x1>("x1"),
        required<&CubicBezierEasing::y1>("y1"),
        required<&CubicBezierEasing::x2>("x2"),
        required<&CubicBezierEasing::y2>("y2"));
    static constexpr auto steps = variant_record<StepsEasing>("Easing::Steps",
        required<&StepsEasing::count>("count"),
        required<&StepsEasing::position>("position"));
    static constexpr auto form = tagged_by_key(
        plain<LinearEasing>("linear"),
        with_fields("cubic_bezier", cubic_bezier),
        with_fields("steps", steps));
    return form;
}

const Form<CounterFormat>& json_form(Of<CounterFormat>) {
    static constexpr auto form = record<CounterFormat>("CounterFormat",
        required<&CounterFormat::prefix>("prefix"),
        required<&CounterFormat::suffix>("suffix"),
        required<&CounterFormat::decimals>("decimals"),
        required<&CounterFormat::use_grouping>("use_grouping"),
        required<&CounterFormat::minimum_integer_digits>("minimum_integer_digits"));
    return form;
}

const Form<CounterValue>& json_form(Of<CounterValue>) {
    static constexpr auto form = record<CounterValue>("CounterValue",
        required<&CounterValue::number>("number"),
        required<&CounterValue::format>("format"));
    return form;
}

const Form<KeyframeValue>& json_form(Of<KeyframeValue>) {
    static constexpr auto form = tagged_by_key(
        with_value<float>(word_of(KeyframeValueKind::Scalar)),
        with_value<Color>(word_of(KeyframeValueKind::Color)),
        with_value<PathGeometry>(word_of(KeyframeValueKind::Path)),
        with_value<bool>(word_of(KeyframeValueKind::Bool)),
        with_value<std::string>(word_of(KeyframeValueKind::Text)),
        with_value<TextTransitionKind>(word_of(KeyframeValueKind::TextTransition)),
        with_value<TextDisplacementSide>(word_of(KeyframeValueKind::TextTransitionDisplacement)),
        with_value<std::int64_t>(word_of(KeyframeValueKind::Integer)),
        with_value<CounterValue>(word_of(KeyframeValueKind::Counter)));
    return form;
}

const Form<Keyframe>& json_form(Of<Keyframe>) {
    static constexpr auto form = record<Keyframe>("Keyframe",
        required<&Keyframe::id>("id"),
        required<&Keyframe::position>("position"),
        required<&Keyframe::value>("value"),
        defaulted<&Keyframe::easing>("easing"));
    return form;
}

const Form<AnimatedProperty>& json_form(Of<AnimatedProperty>) {
    static constexpr CustomForm<AnimatedProperty> form(read_property, write_property);
    return form;
}

const Form<PropertyTrack>& json_form(Of<PropertyTrack>) {
    static constexpr auto form = record<PropertyTrack>("PropertyTrack",
        required<&PropertyTrack::id>("id"),
        required<&PropertyTrack::property>("property"),
        required<&PropertyTrack::blend>("blend"),
        required<&PropertyTrack::keyframes>("keyframes"));
    return form;
}
// clang-format on

} // namespace corvane::document
