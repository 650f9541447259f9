#include "corvane_document/format/record_forms.hpp"
#include "corvane_json/codec/variant.hpp"

namespace corvane::document {

using namespace json;

namespace {

// clang-format off
constexpr auto glow = variant_record<GlowEffect>("Effect::Glow",
    required<&GlowEffect::radius>("radius"),
    required<&GlowEffect::intensity>("intensity"),
    required<&GlowEffect::color>("color"));

constexpr auto drop_shadow = variant_record<DropShadowEffect>("Effect::DropShadow",
    required<&DropShadowEffect::offset>("offset"),
    required<&DropShadowEffect::blur_radius>("blur_radius"),
    required<&DropShadowEffect::spread>("spread"),
    required<&DropShadowEffect::color>("color"));

constexpr auto layer_blur = variant_record<LayerBlurEffect>("Effect::LayerBlur",
    required<&LayerBlurEffect::radius>("radius"));

constexpr auto background_blur = variant_record<BackgroundBlurEffect>("Effect::BackgroundBlur",
    required<&BackgroundBlurEffect::radius>("radius"));

constexpr auto glass = variant_record<GlassEffect>("Effect::Glass",
    required<&GlassEffect::blur_radius>("blur_radius"),
    required<&GlassEffect::refraction>("refraction"),
    required<&GlassEffect::dispersion>("dispersion"),
    required<&GlassEffect::tint>("tint"));

constexpr auto displacement = variant_record<DisplacementEffect>("Effect::Displacement",
    required<&DisplacementEffect::amount>("amount"));

constexpr auto bulge = variant_record<BulgeEffect>("Effect::Bulge",
    required<&BulgeEffect::center>("center"),
    required<&BulgeEffect::radius>("radius"),
    required<&BulgeEffect::strength>("strength"));

constexpr auto effect_form = tagged_by_member("Effect", "type",
    with_fields(effect_kind_words.text(EffectKind::Glow), glow),
    with_fields(effect_kind_words.text(EffectKind::DropShadow), drop_shadow),
    with_fields(effect_kind_words.text(EffectKind::LayerBlur), layer_blur),
    with_fields(effect_kind_words.text(EffectKind::BackgroundBlur), background_blur),
    with_fields(effect_kind_words.text(EffectKind::Glass), glass),
    with_fields(effect_kind_words.text(EffectKind::Displacement), displacement),
    with_fields(effect_kind_words.text(EffectKind::Bulge), bulge));
// clang-format on

// An instance is a single object: its id stands among the members of its effect.
constexpr std::string_view id_key = "id";

bool read_effect_instance(Reader& reader, Value value, WireEffectInstance& instance) {
    if (!value.is_object()) return reader.wrong_type(value, "struct WireEffectInstance");
    std::optional<Value> id;
    if (!find_single(reader, value, id_key, id)) return false;
    if (id && !read(reader, *id, instance.id)) return false;
    return effect_form.read(reader, value, instance.effect) && reader.check(value, validate_effect(instance.effect));
}

void write_effect_instance(Writer& writer, const WireEffectInstance& instance) {
    writer.begin_object();
    write_member(writer, id_key, instance.id);
    effect_form.write_members(writer, instance.effect);
    writer.end_object();
}

} // namespace

const Form<WireEffectInstance>& json_form(Of<WireEffectInstance>) {
    static constexpr CustomForm<WireEffectInstance> form(read_effect_instance, write_effect_instance);
    return form;
}

} // namespace corvane::document
