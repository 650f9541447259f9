#include "corvane_import_svg/converter.hpp"

#include "corvane_base/base64.hpp"
#include "corvane_image/decode.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_import_svg/raster_image.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace corvane::import_svg {
namespace {

using document::ImportOutcome;

struct DataUrl {
    std::string media_type;
    std::optional<Bytes> bytes;
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// An image drawn with hard pixels is enlarged by whole pixels up to this side, so that smoothing blurs only the
/// thin seams between them.
constexpr std::uint32_t max_enlarged_side = 4096;
constexpr std::uint32_t most_enlargement = 8;

image::Format decoder_format(document::ImageFormat format) {
    switch (format) {
    case document::ImageFormat::Png: return image::Format::Png;
    case document::ImageFormat::Jpeg: return image::Format::Jpeg;
    case document::ImageFormat::Gif: return image::Format::Gif;
    case document::ImageFormat::Bmp: return image::Format::Bmp;
    case document::ImageFormat::WebP: return image::Format::WebP;
    }
    return image::Format::Png;
}

/// The image with each pixel repeated `factor` times across and down, as a PNG; none when it cannot be made.
std::optional<Bytes> enlarged(const RasterImage& picture, std::uint32_t factor) {
    auto decoded = image::decode_rgba(picture.bytes.span(), decoder_format(picture.format));
    if (!decoded) return std::nullopt;
    const std::uint32_t width = decoded->size.width, height = decoded->size.height;
    Bytes pixels(std::size_t{width} * factor * height * factor * 4);
    std::uint8_t* out = pixels.data();
    for (std::uint32_t y = 0; y < height * factor; ++y)
        for (std::uint32_t x = 0; x < width * factor; ++x, out += 4) {
            const std::uint8_t* in = decoded->pixels.data() + (std::size_t{y / factor} * width + x / factor) * 4;
            std::copy(in, in + 4, out);
        }
    auto png = image::encode_png(pixels, {width * factor, height * factor});
    return png ? std::optional(std::move(*png)) : std::nullopt;
}

std::optional<Bytes> percent_decoded(std::string_view text) {
    Bytes bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes.push_back(static_cast<std::uint8_t>(text[i]));
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hex_digit(text[i + 1]);
        const int low = hex_digit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        i += 2;
    }
    return bytes;
}

/// Whether `m` moves no point by more than a hair in a unit's reach of the origin.
bool near_identity(const Affine& m) {
    constexpr double tolerance = 1e-6;
    const double scale = std::max({1.0, std::abs(m.e), std::abs(m.f)});
    return std::abs(m.a - 1) <= tolerance && std::abs(m.b) <= tolerance && std::abs(m.c) <= tolerance &&
           std::abs(m.d - 1) <= tolerance && std::abs(m.e) <= tolerance * scale && std::abs(m.f) <= tolerance * scale;
}

/// "data:[type][;base64],payload"; none for anything else.
std::optional<DataUrl> parse_data_url(std::string_view href) {
    href = trim_space(href);
    if (href.size() < 5 || !equals_ignoring_case(href.substr(0, 5), "data:")) return std::nullopt;
    const std::size_t comma = href.find(',');
    if (comma == std::string_view::npos) return DataUrl{};
    std::string_view header = href.substr(5, comma - 5);
    const std::string_view payload = href.substr(comma + 1);
    const bool base64 = header.size() >= 7 && equals_ignoring_case(header.substr(header.size() - 7), ";base64");
    if (base64) header.remove_suffix(7);
    DataUrl url{std::string(trim_space(header.substr(0, header.find(';')))), std::nullopt};
    url.bytes = base64 ? base64_decode(payload) : percent_decoded(payload);
    return url;
}

/// The box an image is fitted into, in its user space.
struct ImageBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

/// The box an image's `x`, `y`, `width` and `height` give. A side missing or "auto" keeps the proportions of what it
/// shows (`own_width` by `own_height`), or that one's size where both are; none when the box has no area.
std::optional<ImageBox> image_box(pugi::xml_node element, const LengthContext& lengths, double own_width,
                                  double own_height) {
    const auto length = [&](const char* name, LengthAxis axis, double fallback) {
        const pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute || std::string_view(attribute.value()) == "auto") return fallback;
        return parse_length(attribute.value(), lengths, axis).value_or(fallback);
    };
    ImageBox box{.x = length("x", LengthAxis::Horizontal, 0),
                 .y = length("y", LengthAxis::Vertical, 0),
                 .width = length("width", LengthAxis::Horizontal, -1),
                 .height = length("height", LengthAxis::Vertical, -1)};
    if (box.width < 0 && box.height < 0)
        box.width = own_width, box.height = own_height;
    else if (box.width < 0)
        box.width = box.height * own_width / own_height;
    else if (box.height < 0)
        box.height = box.width * own_height / own_width;
    if (!(box.width > 0 && box.height > 0)) return std::nullopt;
    return box;
}

} // namespace

std::optional<Rect> Converter::clip_rectangle(pugi::xml_node element, const Rect& box) {
    std::string_view text = trim_space(element.attribute("clip").value());
    if (text.empty() || text == "auto") return std::nullopt;
    std::vector<double> offsets;
    if (text.starts_with("rect(") && text.ends_with(')')) {
        std::string_view inside = text.substr(5, text.size() - 6);
        while (!inside.empty()) {
            const std::size_t end = inside.find_first_of(", ");
            const std::string_view word = inside.substr(0, end);
            if (!word.empty()) {
                const auto length = word == "auto" ? std::optional(0.0) : parse_length(word, viewport_);
                if (!length) break;
                offsets.push_back(*length);
            }
            if (end == std::string_view::npos) break;
            inside.remove_prefix(end + 1);
        }
    }
    if (offsets.size() != 4) {
        note(ImportOutcome::Skipped, "svg_clip_rectangle_skipped", element,
             fmt::format("The clip rectangle \"{}\" could not be read; the element is drawn whole", text));
        return std::nullopt;
    }
    // Top, right, bottom and left, each in from its side of the element's box.
    return Rect{box.x0 + offsets[3], box.y0 + offsets[0], box.x1 - offsets[1], box.y1 - offsets[2]};
}

void Converter::image(pugi::xml_node element, const ComputedStyle& style, const Affine& full, const Place& place) {
    const std::string_view href = href_of(element);
    const auto url = parse_data_url(href);
    if (!url) {
        if (!trim_space(href).empty())
            note(ImportOutcome::MissingAsset, "svg_image_outside_file", element,
                 fmt::format("The image \"{}\" lies outside the file, which is never read", href));
        return;
    }
    if (equals_ignoring_case(url->media_type, "image/svg+xml")) {
        if (!url->bytes)
            return note(ImportOutcome::Skipped, "svg_image_invalid", element,
                        "The embedded image's data could not be decoded");
        return embedded_drawing(element, style, full, place, *url->bytes);
    }
    if (!url->bytes)
        return note(ImportOutcome::Skipped, "svg_image_invalid", element,
                    "The embedded image's data could not be decoded");
    auto checked = check_raster_image(std::move(*url->bytes), name_of(element, "Image"));
    if (!checked)
        return note(ImportOutcome::Skipped, "svg_image_invalid", element,
                    fmt::format("The embedded image was left out: {}", checked.error()));

    const double iw = checked->width, ih = checked->height;
    const auto sized = image_box(element, place.lengths, iw, ih);
    if (!sized) return;
    const auto [x, y, width, height] = *sized;

    // Hard pixels: the picture enlarged pixel by pixel, which smoothing leaves sharp.
    std::uint32_t enlargement = 1;
    if (style.pixelated) {
        const auto factor = std::min(most_enlargement, max_enlarged_side / std::max(checked->width, checked->height));
        auto bigger = factor >= 2 ? enlarged(*checked, factor) : std::nullopt;
        if (bigger) {
            checked->bytes = SharedBytes(std::move(*bigger));
            checked->format = document::ImageFormat::Png;
            enlargement = factor;
            note(ImportOutcome::Flattened, "svg_image_pixels_enlarged", element,
                 fmt::format("The image was enlarged {} times pixel by pixel, so that its pixels stay hard", factor));
        } else {
            note(ImportOutcome::Approximated, "svg_image_rendering", element,
                 "The image is drawn smoothly; the hard pixels its image-rendering asks for are not kept");
        }
    }
    const std::string_view aspect = element.attribute("preserveAspectRatio").value();
    // The map from image pixels into the box: a scale on each axis and an offset.
    const Affine fitted = viewbox_transform(Rect{0, 0, iw, ih}, width, height, aspect);
    const Rect box{x, y, x + width, y + height};
    std::optional<Rect> cut = clip_rectangle(element, box);
    // A slice fills the box and overflows it, and what overflows is cut off.
    if (aspect.find("slice") != std::string_view::npos) cut = cut ? cut->intersected(box) : box;
    std::vector<document::HierarchyNode> wrapped;
    std::optional<document::GroupID> wrapper;
    const auto target = wrap_if_clipped(element, style, full, place, wrapped, wrapper, cut);
    if (!target || !take_node()) return;
    const std::size_t entries_before = entries_at_element_;
    const SplitTransform split =
        split_transform(full * Affine::translate({x, y}) * Affine::translate(fitted.translation()));
    if (split.has_shear())
        note(ImportOutcome::Approximated, "svg_image_sheared", element, "A skewed image is shown without its skew");

    const document::Size intrinsic{static_cast<float>(iw * enlargement), static_cast<float>(ih * enlargement)};
    document::ImageEntity picture{
        .bytes = std::move(checked->bytes),
        .format = checked->format,
        .intrinsic_size = intrinsic,
        .display_size = {static_cast<float>(iw * std::abs(fitted.a)), static_cast<float>(ih * std::abs(fitted.d))}};
    document::Entity entity = document::new_image_entity(std::move(picture));
    entity.name = checked->name;
    place_leaf(entity, split.transform, style, element);
    add_entity(std::move(entity), *target);
    close_wrapper(wrapper, wrapped, place, element);
    if (report_.entries.size() == entries_before) native();
}

void Converter::embedded_drawing(pugi::xml_node element, const ComputedStyle& style, const Affine& full,
                                 const Place& place, const Bytes& text) {
    if (options_.embedding_depth >= max_embedding_depth)
        return note(
            ImportOutcome::Skipped, "svg_image_svg_skipped", element,
            fmt::format("An SVG drawing embedded as an image inside {} others was left out", max_embedding_depth));
    SvgImportOptions inner = options_;
    inner.ids = &ids_;
    inner.embedding_depth = options_.embedding_depth + 1;
    // Along a side the drawing does not size, it fills the box, which then takes nothing from the drawing.
    if (const auto box = image_box(element, place.lengths, assumed_drawing_width, assumed_drawing_height))
        inner.viewport = document::Size{static_cast<float>(box->width), static_cast<float>(box->height)};
    auto imported = convert_svg(text_of(text), name_of(element, "Image"), inner);
    if (!imported)
        return note(ImportOutcome::Skipped, "svg_image_invalid", element,
                    fmt::format("The SVG drawing embedded as an image was left out: {}", imported.error()));
    document::Project& drawing = imported->project;
    const double own_width = drawing.frame.width(), own_height = drawing.frame.height();
    const auto sized = image_box(element, place.lengths, own_width, own_height);
    if (!sized) return;
    const auto [x, y, width, height] = *sized;

    const Rect box{x, y, x + width, y + height};
    std::vector<document::HierarchyNode> wrapped;
    std::optional<document::GroupID> wrapper;
    const auto target = wrap_if_clipped(element, style, full, place, wrapped, wrapper, clip_rectangle(element, box));
    if (!target || !take_node()) return;
    nodes_ += drawing.entities.size() + drawing.groups.size();
    if (nodes_ > max_svg_nodes)
        return fail(fmt::format("the drawing expands into more than {} layers and groups", max_svg_nodes));
    // The drawing's frame fitted into the box as an image's pixels are, and cut to both.
    const Affine placed = full * Affine::translate(box.origin()) *
                          viewbox_transform(Rect{0, 0, own_width, own_height}, width, height,
                                            element.attribute("preserveAspectRatio").value());
    document::Group group;
    group.name = name_of(element, "Image");
    group.transform = similarity_part(placed);
    group.transform.opacity = static_cast<float>(style.opacity);
    group.visible = style.visible;
    const auto to_group = affine_of(group.transform).inverse();
    if (!to_group) return;
    if (!near_identity(*to_group * placed))
        note(ImportOutcome::Approximated, "svg_image_svg_stretched", element,
             "The SVG drawing embedded as an image is drawn without the stretch or skew its box gives it");
    const Rect shown = (*to_group * full).map_bounds(box).intersected(Rect{0, 0, own_width, own_height});
    group.clip = document::WireGroupClip{to_path_geometry(BezierPath::rectangle(shown)), {}};
    for (auto& [id, entity] : drawing.entities) project_.entities.insert(id, std::move(entity));
    for (auto& [id, inner_group] : drawing.groups) project_.groups.insert(id, std::move(inner_group));
    group.children = std::move(drawing.hierarchy);
    const document::GroupID id = ids_.next<document::GroupID>();
    project_.groups.insert(id, std::move(group));
    target->out->push_back(id);
    note(ImportOutcome::Flattened, "svg_image_svg_drawn", element,
         "The SVG drawing embedded as an image became a group of its own layers");
    report_.count_native(imported->report.native);
    for (const document::ImportReportEntry& entry : imported->report.entries) {
        const auto outcome = document::import_outcome_words.find(entry.outcome);
        if (outcome &&
            noted_.emplace(entry.code, fmt::format("{}\n{}", entry.source_id.value_or(""), entry.message)).second)
            report_.note(*outcome, entry.code, entry.source_id,
                         fmt::format("In the drawing embedded as an image: {}", entry.message));
    }
    close_wrapper(wrapper, wrapped, place, element);
}

} // namespace corvane::import_svg
