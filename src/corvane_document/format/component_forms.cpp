#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::document {

using namespace json;

namespace {

// An override is `{"mode":"clear"}` or `{"mode":"value","value":...}`, or the same two things in an array.
constexpr std::string_view override_expectation = "adjacently tagged enum ComponentValueOverride";
constexpr std::string_view mode_key = "mode";
constexpr std::string_view value_key = "value";

enum class OverrideMode : std::uint8_t { Clear, Replace };
constexpr auto mode_words =
    word_table<OverrideMode>({{OverrideMode::Clear, "clear"}, {OverrideMode::Replace, "value"}});

template <class Style>
bool read_override_body(Reader& reader, OverrideMode mode, Value body, ComponentValueOverride<Style>& target) {
    if (mode == OverrideMode::Replace) return read(reader, body, target.value.emplace());
    return body.is_null() || reader.wrong_type(body, "unit variant ComponentValueOverride::Clear");
}

template <class Style>
bool read_override_array(Reader& reader, Value array, ComponentValueOverride<Style>& target) {
    const Elements elements = array.elements();
    if (elements.empty()) return reader.wrong_length(array, 0, override_expectation);
    const auto mode = read_tag(reader, elements[0], word_form<mode_words>.names());
    if (!mode) return false;
    if (elements.size() == 1) return reader.wrong_length(array, 1, override_expectation);
    if (!read_override_body(reader, mode_words.rows[*mode].value, elements[1], target)) return false;
    return elements.size() == 2 || reader.surplus(array, elements.size(), 2);
}

template <class Style>
bool read_override(Reader& reader, Value value, ComponentValueOverride<Style>& target) {
    if (value.is_array()) return read_override_array(reader, value, target);
    if (!value.is_object()) return reader.wrong_type(value, override_expectation);
    const auto tag = value.find(mode_key);
    if (!tag) return reader.missing_field(value, mode_key);
    OverrideMode mode = OverrideMode::Clear;
    if (!word_form<mode_words>.read(reader, *tag, mode)) return false;

    const auto body = value.find(value_key);
    if (!body) return mode == OverrideMode::Clear || reader.missing_field(value, value_key);
    const BufferedScope scope(reader, body->offset() < tag->offset());
    return read_override_body(reader, mode, *body, target);
}

template <class Style>
void write_override(Writer& writer, const ComponentValueOverride<Style>& source) {
    writer.begin_object();
    writer.member(mode_key, mode_words.text(source.value ? OverrideMode::Replace : OverrideMode::Clear));
    if (source.value) write_member(writer, value_key, *source.value);
    writer.end_object();
}

template <class Style>
constexpr CustomForm<ComponentValueOverride<Style>> override_form(read_override<Style>, write_override<Style>);

} // namespace

// clang-format off
const Form<DocumentFragment>& json_form(Of<DocumentFragment>) {
    static constexpr auto form = record<DocumentFragment>("DocumentFragment",
        required<&DocumentFragment::version>("version"),
        required<&DocumentFragment::roots>("roots"),
        required<&DocumentFragment::entities>("entities"),
        omissible<&DocumentFragment::entities_3d>("entities_3d"),
        required<&DocumentFragment::groups>("groups"),
        required<&DocumentFragment::animations>("animations"),
        omissible<&DocumentFragment::media>("media"),
        omissible<&DocumentFragment::media_tracks>("media_tracks"));
    return form;
}

const Form<FragmentImport>& json_form(Of<FragmentImport>) {
    static constexpr auto form = record<FragmentImport>("FragmentImport",
        required<&FragmentImport::roots>("roots"),
        required<&FragmentImport::entities>("entities"),
        required<&FragmentImport::effects>("effects"),
        defaulted<&FragmentImport::masks>("masks"),
        required<&FragmentImport::groups>("groups"),
        required<&FragmentImport::animations>("animations"),
        required<&FragmentImport::media_tracks>("media_tracks"),
        required<&FragmentImport::cohorts>("cohorts"),
        required<&FragmentImport::tracks>("tracks"),
        required<&FragmentImport::keyframes>("keyframes"));
    return form;
}

const Form<ComponentDefinition>& json_form(Of<ComponentDefinition>) {
    static constexpr auto form = record<ComponentDefinition>("ComponentDefinition",
        required<&ComponentDefinition::name>("name"),
        required<&ComponentDefinition::content>("content"));
    return form;
}

const Form<ComponentValueOverride<WireFill>>& json_form(Of<ComponentValueOverride<WireFill>>) {
    return override_form<WireFill>;
}

const Form<ComponentValueOverride<WireStroke>>& json_form(Of<ComponentValueOverride<WireStroke>>) {
    return override_form<WireStroke>;
}

const Form<ComponentStyleOverride>& json_form(Of<ComponentStyleOverride>) {
    static constexpr auto form = record<ComponentStyleOverride>("ComponentStyleOverride",
        nullable<&ComponentStyleOverride::fill>("fill"),
        nullable<&ComponentStyleOverride::stroke>("stroke"),
        nullable<&ComponentStyleOverride::opacity>("opacity"));
    return form;
}

const Form<ComponentInstance>& json_form(Of<ComponentInstance>) {
    static constexpr auto form = record<ComponentInstance>("ComponentInstance",
        required<&ComponentInstance::component>("component"),
        required<&ComponentInstance::root_group>("root_group"),
        required<&ComponentInstance::mapping>("mapping"),
        omissible<&ComponentInstance::style_overrides>("style_overrides"));
    return form;
}
// clang-format on

} // namespace corvane::document
