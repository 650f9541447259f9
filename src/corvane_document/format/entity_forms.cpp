#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::document {

using namespace json;

namespace {

/// A text as files hold it. Older documents have no style, only the four values after it.
struct WireTextEntity {
    std::string content;
    std::optional<TextStyle> style;
    std::optional<float> font_size;
    std::optional<float> line_height;
    std::optional<Color> color;
    std::optional<float> opacity;
    TextSizing sizing = TextEntity{}.sizing;
    Size display_size = TextEntity{}.display_size;
};

// clang-format off
constexpr auto wire_text_record = record<WireTextEntity>("WireTextEntity",
    required<&WireTextEntity::content>("content"),
    defaulted<&WireTextEntity::style>("style"),
    defaulted<&WireTextEntity::font_size>("font_size").never_written(),
    defaulted<&WireTextEntity::line_height>("line_height").never_written(),
    defaulted<&WireTextEntity::color>("color").never_written(),
    defaulted<&WireTextEntity::opacity>("opacity").never_written(),
    defaulted<&WireTextEntity::sizing>("sizing"),
    defaulted<&WireTextEntity::display_size>("display_size"));
// clang-format on

TextStyle style_of(const WireTextEntity& wire) {
    if (wire.style) return *wire.style;
    TextStyle style;
    style.font_size = wire.font_size.value_or(style.font_size);
    style.line_height = wire.line_height.value_or(style.line_height);
    style.fill = wire.color.value_or(style.fill);
    style.opacity = wire.opacity.value_or(style.opacity);
    return style;
}

bool read_text(Reader& reader, Value value, TextEntity& text) {
    WireTextEntity wire;
    if (!wire_text_record.read(reader, value, wire)) return false;
    text = {.content = std::move(wire.content),
            .style = style_of(wire),
            .sizing = wire.sizing,
            .display_size = wire.display_size};
    return reader.check(value, validate_text_entity(text));
}

void write_text(Writer& writer, const TextEntity& text) {
    wire_text_record.write(
        writer,
        {.content = text.content, .style = text.style, .sizing = text.sizing, .display_size = text.display_size});
}

} // namespace

// clang-format off
const Form<Shape>& json_form(Of<Shape>) {
    static constexpr auto form = record<Shape>("Shape",
        required<&Shape::geometry>("geometry"),
        nullable<&Shape::fill>("fill"),
        nullable<&Shape::stroke>("stroke"),
        defaulted<&Shape::stroke_reveal>("stroke_reveal"));
    return form;
}

const Form<ImageEntity>& json_form(Of<ImageEntity>) {
    static constexpr auto form = record<ImageEntity>("ImageEntity",
        required<&ImageEntity::bytes>("bytes"),
        required<&ImageEntity::format>("format"),
        required<&ImageEntity::intrinsic_size>("intrinsic_size"),
        required<&ImageEntity::display_size>("display_size"),
        required<&ImageEntity::opacity>("opacity"));
    return form;
}

const Form<TextStyle>& json_form(Of<TextStyle>) {
    static constexpr auto form = record<TextStyle>("TextStyle",
        defaulted<&TextStyle::font_family>("font_family"),
        defaulted<&TextStyle::font_weight>("font_weight"),
        defaulted<&TextStyle::font_style>("font_style"),
        defaulted<&TextStyle::font_size>("font_size"),
        defaulted<&TextStyle::line_height>("line_height"),
        defaulted<&TextStyle::letter_spacing>("letter_spacing"),
        defaulted<&TextStyle::alignment>("alignment"),
        defaulted<&TextStyle::fill>("fill").also_named("color"),
        defaulted<&TextStyle::stroke>("stroke"),
        defaulted<&TextStyle::opacity>("opacity"));
    return form;
}

const Form<TextEntity>& json_form(Of<TextEntity>) {
    static constexpr CustomForm<TextEntity> form(read_text, write_text);
    return form;
}

const Form<EntityKind>& json_form(Of<EntityKind>) {
    static constexpr auto form = tagged_by_key(
        with_value<Shape>("shape"),
        with_value<ImageEntity>("image"),
        with_value<TextEntity>("text"));
    return form;
}

const Form<Entity>& json_form(Of<Entity>) {
    static constexpr auto form = record<Entity>("Entity",
        required<&Entity::name>("name"),
        required<&Entity::transform>("transform"),
        required<&Entity::z>("z"),
        required<&Entity::visible>("visible"),
        defaulted<&Entity::locked>("locked"),
        omissible<&Entity::blend_mode>("blend_mode"),
        omissible<&Entity::effects>("effects"),
        required<&Entity::kind>("kind"));
    return form;
}
// clang-format on

} // namespace corvane::document
