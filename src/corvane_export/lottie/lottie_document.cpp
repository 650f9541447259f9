#include "corvane_base/overloaded.hpp"
#include "corvane_document/types/paint.hpp"
#include "corvane_export/embedded_picture.hpp"
#include "corvane_export/lottie/lottie_layers.hpp"
#include "corvane_text_layout/text_layout_request.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace corvane::exporting {
namespace {

using namespace document;

constexpr std::string_view lottie_version = "5.12.2";
/// The ascent that the font list gives players, in hundredths of the size: a box's first baseline lies this far
/// below its top.
constexpr int font_ascent_percent = 75;
/// Where a text is set when its layout is not known.
constexpr float fallback_baseline_share = 0.8f;
/// Lottie tracks in thousandths of the size.
constexpr float tracking_units_per_size = 1000;

std::string_view style_name(FontStyle style) {
    switch (style) {
    case FontStyle::Italic: return "Italic";
    case FontStyle::Oblique: return "Oblique";
    case FontStyle::Normal: break;
    }
    return "Normal";
}

using FontKey = std::tuple<std::string, std::uint16_t, std::string>;

FontKey font_key(const TextStyle& style) {
    return {style.font_family, style.font_weight, std::string(style_name(style.font_style))};
}

std::string font_name(const FontKey& key) {
    return std::get<0>(key) + "-" + std::to_string(std::get<1>(key)) + "-" + std::get<2>(key);
}

/// The weight's common name, by the nearest hundred; players that read no "fWeight" take the weight from these
/// words of "fStyle" (as they take "Italic" from it).
std::string_view weight_name(std::uint16_t weight) {
    static constexpr std::string_view names[] = {"Thin",      "Extra Light", "Light",      "",     "Medium",
                                                 "Semi Bold", "Bold",        "Extra Bold", "Black"};
    const int hundreds = std::clamp((weight + 50) / 100, 1, 9);
    return names[hundreds - 1];
}

/// "Normal" for the regular weight upright, else the weight's name and then the slant: "Bold Italic", "Light".
std::string font_style_name(const FontKey& key) {
    const std::string_view weight = weight_name(std::get<1>(key));
    const std::string& slant = std::get<2>(key);
    if (weight.empty()) return slant;
    return slant == "Normal" ? std::string(weight) : fmt::format("{} {}", weight, slant);
}

std::int64_t rounded_side(float side) {
    const double value = std::round(std::max(static_cast<double>(side), 1.0));
    return std::isfinite(value) ? static_cast<std::int64_t>(std::min(value, 1e15)) : 1;
}

int justification(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center: return 2;
    case TextAlignment::End: return 1;
    case TextAlignment::Justified: return 3;
    case TextAlignment::Start: break;
    }
    return 0;
}

/// Players break lines at carriage returns.
std::string lottie_lines(std::string_view content) {
    std::string text;
    text.reserve(content.size());
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
        text += content[i] == '\n' ? '\r' : content[i];
    }
    return text;
}

bool has_box(TextSizing sizing) { return sizing == TextSizing::Fixed || sizing == TextSizing::AutoHeight; }

float tracking(const TextStyle& style) {
    if (!(std::isfinite(style.font_size) && style.font_size > 0)) return 0;
    return style.letter_spacing / style.font_size * tracking_units_per_size;
}

LottieTextPlacement placement_of(const LottieTextPlacements& texts, EntityID id, const TextEntity& text) {
    if (const auto found = texts.find(id); found != texts.end()) return found->second;
    return {text.style.font_size * fallback_baseline_share, text.display_size.width};
}

float ascent_in_pixels(const TextStyle& style) { return style.font_size * (font_ascent_percent / 100.0f); }

LottieValue text_document(const TextEntity& text, const LottieTextPlacement& placed) {
    const TextStyle& style = text.style;
    LottieObject document = lottie_object({{"f", font_name(font_key(style))},
                                           {"fc", lottie_rgb_array(style.fill)},
                                           {"j", justification(style.alignment)},
                                           {"lh", style.line_height},
                                           {"ls", 0},
                                           {"of", false},
                                           {"s", style.font_size},
                                           {"t", lottie_lines(text.content)},
                                           {"tr", tracking(style)}});
    if (style.stroke) {
        document.emplace_back("sc", lottie_rgb_array(style.stroke->color));
        document.emplace_back("sw", style.stroke->width);
    }
    if (has_box(text.sizing)) {
        document.emplace_back("sz", lottie_point(text.display_size.width, text.display_size.height));
        // Players put a box's first baseline one font-list ascent below the box's top.
        document.emplace_back("ps", lottie_point(0, placed.first_baseline - ascent_in_pixels(style)));
    }
    return LottieValue(std::move(document));
}

/// A text without a box is set from its first baseline, where the alignment puts it.
Position point_text_anchor(const TextEntity& text, const LottieTextPlacement& placed) {
    if (has_box(text.sizing)) return {};
    const float x = text.style.alignment == TextAlignment::Center ? placed.width * 0.5f
                    : text.style.alignment == TextAlignment::End  ? placed.width
                                                                  : 0.0f;
    return {-x, -placed.first_baseline};
}

LottieValue text_layer(std::uint64_t ind, const Entity& entity, const TextEntity& text,
                       std::span<const LottieFrameSample> samples, std::uint64_t frame_count, float k,
                       const LottieTextPlacement& placed) {
    const LottieValue data = lottie_object(
        {{"a", LottieArray{}},
         {"d", lottie_object({{"k", lottie_array({lottie_object({{"s", text_document(text, placed)}, {"t", 0}})})}})},
         {"m", lottie_object({{"a", lottie_static(lottie_array({0, 0}))}, {"g", 1}})},
         {"p", LottieObject{}}});
    return lottie_object({{"bm", 0},
                          {"ddd", 0},
                          {"ind", ind},
                          {"ip", 0},
                          {"ks", lottie_layer_transform(samples, k, text.style.opacity * text.style.fill.a,
                                                        point_text_anchor(text, placed))},
                          {"nm", entity.name},
                          {"op", frame_count},
                          {"st", 0},
                          {"t", data},
                          {"ty", 5}});
}

/// The asset states the embedded picture's own size, which players such as rlottie draw it at whatever the asset
/// says; the layer scales it to the box it is shown in. A picture whose header cannot be read is stated at its box.
std::optional<image::ImageSize> stated_picture_size(const ImageEntity& image) {
    const auto size = embedded_picture_size(image);
    if (!size || (size->width == rounded_side(image.display_size.width) &&
                  size->height == rounded_side(image.display_size.height)))
        return std::nullopt;
    return size;
}

LottieValue image_asset(const ImageEntity& image, const std::string& id, std::optional<image::ImageSize> pixels) {
    return lottie_object({{"e", 1},
                          {"h", pixels ? std::int64_t{pixels->height} : rounded_side(image.display_size.height)},
                          {"id", id},
                          {"p", picture_data_uri(image)},
                          {"u", ""},
                          {"w", pixels ? std::int64_t{pixels->width} : rounded_side(image.display_size.width)}});
}

LottieValue image_layer(std::uint64_t ind, const Entity& entity, const ImageEntity& image,
                        std::span<const LottieFrameSample> samples, std::uint64_t frame_count, float k,
                        const std::string& asset, std::optional<image::ImageSize> pixels) {
    std::vector<LottieFrameSample> boxed(samples.begin(), samples.end());
    if (pixels) {
        const float across = image.display_size.width / static_cast<float>(pixels->width);
        const float down = image.display_size.height / static_cast<float>(pixels->height);
        for (LottieFrameSample& sample : boxed) {
            sample.scale_x *= across;
            sample.scale_y *= down;
        }
    }
    return lottie_object({{"bm", 0},
                          {"ddd", 0},
                          {"ind", ind},
                          {"ip", 0},
                          {"ks", lottie_layer_transform(boxed, k, image.opacity)},
                          {"nm", entity.name},
                          {"op", frame_count},
                          {"refId", asset},
                          {"st", 0},
                          {"ty", 2}});
}

// Background ----------------------------------------------------------------------------------------------------

struct OutputMapping {
    float width, height;    ///< Output pixels.
    float frame_w, frame_h; ///< The project's frame, at least 1 each way.
    LottieArray point(Position p) const { return lottie_point(p.x * width / frame_w, p.y * height / frame_h); }
};

std::optional<LottieValue> background_gradient_fill(const Project& project, const OutputMapping& mapping) {
    const FillPaint& paint = project.background_paint;
    if (std::holds_alternative<SolidPaint>(paint) || !validate_fill_paint(paint) ||
        !is_finite(project.background_color))
        return std::nullopt;
    LottieArray start, end;
    std::span<const GradientStop> stops;
    int type = 1;
    if (const auto* linear = std::get_if<LinearGradient>(&paint)) {
        start = mapping.point(linear->start);
        end = mapping.point(linear->end);
        stops = linear->stops;
    } else {
        const auto& radial = std::get<RadialGradient>(paint);
        start = mapping.point(radial.center);
        end = mapping.point({radial.center.x + radial.radius, radial.center.y});
        stops = radial.stops;
        type = 2;
    }
    return lottie_object(
        {{"ty", "gf"},
         {"e", lottie_static(std::move(end))},
         {"g", lottie_object({{"p", stops.size()},
                              {"k", lottie_static(lottie_gradient_stops(stops, project.background_color))}})},
         {"nm", "Background Gradient"},
         {"o", lottie_static(100)},
         {"r", 1},
         {"s", lottie_static(std::move(start))},
         {"t", type}});
}

LottieValue background_solid_fill(const Color& color) {
    return lottie_object({{"ty", "fl"},
                          {"c", lottie_static(lottie_rgb_array(color))},
                          {"nm", "Background Fill"},
                          {"o", lottie_static(color.a * 100.0f)},
                          {"r", 1}});
}

LottieValue background_layer(const Project& project, const OutputMapping& mapping, std::uint64_t ind,
                             std::uint64_t frame_count, std::uint32_t width, std::uint32_t height) {
    const LottieValue rectangle = lottie_object({{"ty", "rc"},
                                                 {"d", 1},
                                                 {"nm", "Background Rectangle"},
                                                 {"p", lottie_static(lottie_point(width * 0.5f, height * 0.5f))},
                                                 {"r", lottie_static(0)},
                                                 {"s", lottie_static(lottie_array({width, height}))}});
    LottieValue fill =
        background_gradient_fill(project, mapping).value_or(background_solid_fill(project.background_color));
    const LottieValue transform = lottie_object({{"a", lottie_static(lottie_array({0, 0, 0}))},
                                                 {"o", lottie_static(100)},
                                                 {"p", lottie_static(lottie_array({0, 0, 0}))},
                                                 {"r", lottie_static(0)},
                                                 {"s", lottie_static(lottie_array({100, 100, 100}))}});
    return lottie_object({{"bm", 0},
                          {"ddd", 0},
                          {"ind", ind},
                          {"ip", 0},
                          {"ks", transform},
                          {"nm", "Background"},
                          {"op", frame_count},
                          {"shapes", lottie_array({rectangle, std::move(fill)})},
                          {"st", 0},
                          {"ty", 4}});
}

LottieArray font_list(const Project& project) {
    std::set<FontKey> keys;
    for (const auto& [id, entity] : project.entities)
        if (const TextEntity* text = entity.text()) keys.insert(font_key(text->style));
    LottieArray list;
    for (const FontKey& key : keys) {
        list.push_back(lottie_object({{"ascent", font_ascent_percent},
                                      {"fFamily", std::get<0>(key)},
                                      {"fName", font_name(key)},
                                      {"fStyle", font_style_name(key)},
                                      {"fWeight", std::to_string(std::get<1>(key))}}));
    }
    return list;
}

// Samples -------------------------------------------------------------------------------------------------------

LottieStrokeSample stroke_sample(const WireStroke& stroke) {
    LottieStrokeSample sample{.color = stroke.color,
                              .width = stroke.width,
                              .miter_limit = stroke.miter_limit,
                              .dash_offset = stroke.dash_offset,
                              .alignment = stroke.alignment,
                              .cap = stroke.cap,
                              .join = stroke.join};
    sample.dash_count = static_cast<std::uint8_t>(std::min(stroke.dash_pattern.size(), sample.dashes.size()));
    std::copy_n(stroke.dash_pattern.begin(), sample.dash_count, sample.dashes.begin());
    return sample;
}

void sample_fill(LottieFrameSample& sample, const WireFill& fill) {
    sample.fill_color = fill.color;
    match(
        fill.paint, [&](const SolidPaint&) { sample.paint_kind = LottieSolid; },
        [&](const LinearGradient& linear) {
            sample.paint_kind = LottieLinear;
            sample.gradient.start = linear.start;
            sample.gradient.end = linear.end;
            sample.gradient.stop_count = static_cast<std::uint8_t>(std::min(linear.stops.size(), max_gradient_stops));
            std::copy_n(linear.stops.begin(), sample.gradient.stop_count, sample.gradient.stops.begin());
        },
        [&](const RadialGradient& radial) {
            sample.paint_kind = LottieRadial;
            sample.gradient.start = radial.center;
            sample.gradient.radius = radial.radius;
            sample.gradient.stop_count = static_cast<std::uint8_t>(std::min(radial.stops.size(), max_gradient_stops));
            std::copy_n(radial.stops.begin(), sample.gradient.stop_count, sample.gradient.stops.begin());
        });
}

} // namespace

LottieFrameSample sample_lottie_entity(const Entity* evaluated, const EntityPlacement* placement) {
    LottieFrameSample sample;
    if (placement) {
        const Transform& transform = placement->transform;
        sample.x = transform.position.x;
        sample.y = transform.position.y;
        sample.scale = transform.scale;
        sample.scale_x = transform.scale_x;
        sample.scale_y = transform.scale_y;
        sample.rotation = transform.rotation;
        sample.opacity = transform.opacity;
        sample.visible = placement->visible;
    }
    if (const Shape* shape = evaluated ? evaluated->shape() : nullptr) {
        if (shape->fill) sample_fill(sample, *shape->fill);
        if (shape->stroke) sample.stroke = stroke_sample(*shape->stroke);
    }
    return sample;
}

LottieTextPlacements place_lottie_texts(const Project& project, text_layout::TextLayoutContext& context) {
    context.fonts.register_fonts(project.fonts);
    LottieTextPlacements placements;
    for (const auto& [id, entity] : project.entities) {
        const TextEntity* text = entity.text();
        if (!text) continue;
        const auto layout = text_layout::layout_text(context, text->content, text_layout::layout_request(*text));
        const float width = text_layout::width_follows_text(text->sizing) ? layout->width : text->display_size.width;
        const float baseline = layout->lines.empty() ? 0.0f : layout->lines.front().baseline;
        placements.emplace(id, LottieTextPlacement{baseline, width});
    }
    return placements;
}

LottieValue write_lottie_document(const Project& project, const ValidatedExportJob& job,
                                  std::span<const EntityID> layers, const LottieSampleMap& samples,
                                  const LottieTextPlacements& texts) {
    const ExportJobSettings& settings = job.settings;
    const float frame_w = std::max(project.frame.width(), 1.0f);
    const float frame_h = std::max(project.frame.height(), 1.0f);
    const float k =
        std::min(static_cast<float>(settings.width) / frame_w, static_cast<float>(settings.height) / frame_h);
    const OutputMapping mapping{static_cast<float>(settings.width), static_cast<float>(settings.height), frame_w,
                                frame_h};
    static const std::vector<LottieFrameSample> no_samples;

    LottieArray assets, written;
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        const Entity* entity = project.entities.find(*layer);
        if (!entity) continue;
        const auto found = samples.find(*layer);
        const std::span<const LottieFrameSample> series = found == samples.end() ? no_samples : found->second;
        const std::uint64_t ind = written.size() + 1;
        match(
            entity->kind,
            [&](const Shape& shape) {
                written.push_back(build_lottie_shape_layer(ind, entity->name, shape, series, job.frame_count, k));
            },
            [&](const ImageEntity& image) {
                const std::string asset = "image-" + std::to_string(ind - 1);
                const auto pixels = stated_picture_size(image);
                assets.push_back(image_asset(image, asset, pixels));
                written.push_back(image_layer(ind, *entity, image, series, job.frame_count, k, asset, pixels));
            },
            [&](const TextEntity& text) {
                written.push_back(
                    text_layer(ind, *entity, text, series, job.frame_count, k, placement_of(texts, *layer, text)));
            });
    }
    written.push_back(
        background_layer(project, mapping, written.size() + 1, job.frame_count, settings.width, settings.height));

    return lottie_object({{"assets", std::move(assets)},
                          {"ddd", 0},
                          {"fonts", lottie_object({{"list", font_list(project)}})},
                          {"fr", settings.fps},
                          {"h", settings.height},
                          {"ip", 0},
                          {"layers", std::move(written)},
                          {"nm", project.name},
                          {"op", job.frame_count},
                          {"v", lottie_version},
                          {"w", settings.width}});
}

} // namespace corvane::exporting
