#include "corvane_import_svg/svg_style.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ranges>
#include <unordered_map>

namespace corvane::import_svg {
namespace {

using document::BlendMode;

/// Where a value came from; the strongest wins and, among equals, the last.
enum class Origin : std::uint8_t { Attribute, Sheet, StyleAttribute, ImportantSheet, ImportantStyle };

constexpr std::array<std::string_view, 45> known_properties{
    "fill",
    "fill-opacity",
    "fill-rule",
    "stroke",
    "stroke-width",
    "stroke-opacity",
    "stroke-linecap",
    "stroke-linejoin",
    "stroke-miterlimit",
    "stroke-dasharray",
    "stroke-dashoffset",
    "color",
    "font-family",
    "font-size",
    "font-weight",
    "font-style",
    "text-anchor",
    "letter-spacing",
    "visibility",
    "clip-rule",
    "marker",
    "marker-start",
    "marker-mid",
    "marker-end",
    "display",
    "opacity",
    "clip-path",
    "mask",
    "filter",
    "mix-blend-mode",
    "isolation",
    "stop-color",
    "stop-opacity",
    "vector-effect",
    "paint-order",
    "text-decoration",
    "text-decoration-line",
    "writing-mode",
    "white-space",
    "transform",
    "transform-origin",
    "image-rendering",
    "overflow",
    "mask-type",
    "color-interpolation",
};

/// Properties that change what a drawing shows but that are not applied, each with the values that change nothing.
struct UnappliedProperty {
    std::string_view name;
    std::array<std::string_view, 3> neutral;
    bool zero_neutral = false; ///< A length of zero, in any unit, changes nothing either.
};
constexpr UnappliedProperty unapplied_properties[] = {
    {"word-spacing", {"normal"}, true},
    {"baseline-shift", {"baseline"}, true},
    {"dominant-baseline", {"auto", "alphabetic"}},
    {"alignment-baseline", {"auto", "baseline", "alphabetic"}},
    {"font-variant", {"normal"}},
    {"font-stretch", {"normal", "100%"}},
    {"font-size-adjust", {"none"}},
    {"font-feature-settings", {"normal"}},
    {"font-variation-settings", {"normal"}},
    {"direction", {"ltr"}},
    {"text-transform", {"none"}},
    {"inline-size", {"auto"}, true},
    {"shape-inside", {"none"}},
    {"text-decoration-style", {"solid"}},
    {"kerning", {"auto", "normal"}},
    {"font-kerning", {"auto", "normal"}},
    {"unicode-bidi", {"normal"}},
    {"glyph-orientation-vertical", {"auto"}},
    {"transform-box", {"view-box"}},
};

/// The geometry of shapes and viewports, which newer CSS lets a style give too; read only from attributes.
constexpr std::string_view geometry_properties[] = {"x", "y", "width", "height", "rx", "ry", "cx", "cy", "r", "d"};

/// Values that any property may take and that leave it to the cascade.
bool is_wide_keyword(std::string_view value) {
    return value == "inherit" || value == "initial" || value == "unset" || value == "revert";
}

constexpr std::pair<std::string_view, BlendMode> blend_modes[] = {
    {"normal", BlendMode::Normal},          {"multiply", BlendMode::Multiply},     {"screen", BlendMode::Screen},
    {"overlay", BlendMode::Overlay},        {"darken", BlendMode::Darken},         {"lighten", BlendMode::Lighten},
    {"color-dodge", BlendMode::ColorDodge}, {"color-burn", BlendMode::ColorBurn},  {"hard-light", BlendMode::HardLight},
    {"soft-light", BlendMode::SoftLight},   {"difference", BlendMode::Difference}, {"exclusion", BlendMode::Exclusion},
};

constexpr std::pair<std::string_view, double> font_size_keywords[] = {
    {"xx-small", 9}, {"x-small", 10}, {"small", 13}, {"medium", 16}, {"large", 18}, {"x-large", 24}, {"xx-large", 32},
};

bool is_known(std::string_view name) {
    return std::ranges::find(known_properties, name) != known_properties.end() ||
           std::ranges::find(unapplied_properties, name, &UnappliedProperty::name) != std::end(unapplied_properties) ||
           std::ranges::find(geometry_properties, name) != std::end(geometry_properties);
}

/// Properties whose value may hold a length, which may be in a unit the drawing alone does not settle.
bool takes_length(std::string_view name) {
    return name == "font-size" || name == "stroke-width" || name == "stroke-dasharray" || name == "stroke-dashoffset" ||
           name == "letter-spacing";
}

/// Properties whose value may hold a colour.
bool takes_color(std::string_view name) {
    return name == "fill" || name == "stroke" || name == "color" || name == "stop-color";
}

/// The values given to an element, by property; and whether any is one the importer reads but does not apply.
struct Specified {
    std::unordered_map<std::string_view, std::pair<Origin, std::string_view>> values;
    bool unapplied = false;

    auto find(std::string_view name) const { return values.find(name); }
    auto end() const { return values.end(); }
};

bool is_applied(std::string_view name) { return std::ranges::find(known_properties, name) != known_properties.end(); }

void specify_one(Specified& specified, std::string_view name, std::string_view value, Origin origin) {
    const bool applied = is_applied(name);
    if (!applied) {
        if (!is_known(name)) return;
        // Geometry is read from attributes, where it is not a property.
        const bool geometry = std::ranges::find(geometry_properties, name) != std::end(geometry_properties);
        if (geometry && origin == Origin::Attribute) return;
        specified.unapplied = true;
    }
    auto [place, inserted] = specified.values.try_emplace(name, origin, value);
    if (!inserted && place->second.first <= origin) place->second = {origin, value};
}

bool is_font_size_start(std::string_view word) {
    if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.')) return true;
    const std::string_view size = word.substr(0, word.find('/'));
    return std::ranges::any_of(font_size_keywords, [&](const auto& keyword) { return keyword.first == size; }) ||
           size == "smaller" || size == "larger";
}

/// The CSS shorthand "[style] [variant] [weight] [stretch] size[/line-height] family, …" as the properties it sets;
/// false for a value without a size, such as a system font's name, which sets nothing.
bool specify_font(Specified& specified, std::string_view value, Origin origin) {
    std::string_view rest = trim_space(value);
    std::string_view font_style = "normal", font_weight = "normal";
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(" \t\n\r");
        const std::string_view word = rest.substr(0, end);
        const std::string_view after =
            end == std::string_view::npos ? std::string_view() : trim_space(rest.substr(end));
        if (is_font_size_start(word)) {
            if (after.empty()) return false;
            specify_one(specified, "font-style", font_style, origin);
            specify_one(specified, "font-weight", font_weight, origin);
            specify_one(specified, "font-size", word.substr(0, word.find('/')), origin);
            specify_one(specified, "font-family", after, origin);
            return true;
        }
        if (word == "italic" || word == "oblique") {
            font_style = word;
        } else if (word == "bold" || word == "bolder" || word == "lighter" ||
                   (word.size() == 3 && std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; }))) {
            font_weight = word;
        }
        rest = after;
    }
    return false;
}

/// Where a font shorthand that could not be read is kept, to be named.
constexpr std::string_view unread_font_key = "font";

void specify(Specified& specified, std::string_view name, std::string_view value, Origin origin) {
    if (name == "font") {
        if (!specify_font(specified, value, origin) && !is_wide_keyword(trim_space(value))) {
            specified.values.insert_or_assign(unread_font_key, std::pair{origin, value});
            specified.unapplied = true;
        }
        return;
    }
    specify_one(specified, name, value, origin);
}

std::optional<SvgPaint> parse_paint(std::string_view text, const document::Color& current) {
    text = trim_space(text);
    if (text == "none") return SvgPaint{};
    if (text == "context-fill" || text == "context-stroke") {
        SvgPaint paint;
        paint.context = text == "context-fill" ? SvgPaint::Context::Fill : SvgPaint::Context::Stroke;
        return paint;
    }
    if (equals_ignoring_case(text, "currentColor"))
        return SvgPaint{.kind = SvgPaint::Kind::Color, .color = current, .current_color = true};
    if (text.size() >= 4 && equals_ignoring_case(text.substr(0, 4), "url(")) {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos) return std::nullopt;
        SvgPaint paint{SvgPaint::Kind::Reference};
        const std::string_view url = text.substr(0, close + 1);
        if (const auto id = local_reference(url))
            paint.reference = std::string(*id);
        else
            paint.outside = true;
        const std::string_view fallback = trim_space(text.substr(close + 1));
        if (fallback == "none") return paint;
        if (equals_ignoring_case(fallback, "currentColor")) {
            paint.color = current;
            paint.has_fallback = true;
            paint.current_color = true;
        } else if (const auto color = parse_color(fallback)) {
            paint.color = *color;
            paint.has_fallback = true;
        }
        return paint;
    }
    if (const auto color = parse_color(text)) return SvgPaint{SvgPaint::Kind::Color, *color};
    return std::nullopt;
}

/// "normal", or some of fill, stroke and markers, each once, painted first; the rest follow in their usual order.
std::optional<std::array<PaintLayer, 3>> parse_paint_order(std::string_view text) {
    constexpr std::array<PaintLayer, 3> usual{PaintLayer::Fill, PaintLayer::Stroke, PaintLayer::Markers};
    if (trim_space(text) == "normal") return usual;
    std::vector<PaintLayer> given;
    std::string_view rest = trim_space(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(" \t\n\r");
        const std::string_view word = rest.substr(0, end);
        PaintLayer layer;
        if (word == "fill")
            layer = PaintLayer::Fill;
        else if (word == "stroke")
            layer = PaintLayer::Stroke;
        else if (word == "markers")
            layer = PaintLayer::Markers;
        else
            return std::nullopt;
        if (std::ranges::find(given, layer) != given.end()) return std::nullopt;
        given.push_back(layer);
        rest = end == std::string_view::npos ? std::string_view() : trim_space(rest.substr(end));
    }
    if (given.empty()) return std::nullopt;
    for (const PaintLayer layer : usual)
        if (std::ranges::find(given, layer) == given.end()) given.push_back(layer);
    return std::array<PaintLayer, 3>{given[0], given[1], given[2]};
}

std::vector<std::string> parse_font_families(std::string_view text) {
    std::vector<std::string> families;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view family = trim_space(text.substr(0, comma));
        if (family.size() >= 2 && (family.front() == '"' || family.front() == '\'') && family.back() == family.front())
            family = family.substr(1, family.size() - 2);
        if (!family.empty()) families.emplace_back(family);
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    return families;
}

std::optional<std::uint16_t> parse_font_weight(std::string_view text, std::uint16_t parent) {
    if (text == "normal") return 400;
    if (text == "bold") return 700;
    if (text == "bolder") return parent < 400 ? 400 : parent < 600 ? 700 : 900;
    if (text == "lighter") return parent < 600 ? 100 : parent < 800 ? 400 : 700;
    NumberScanner scanner(text);
    const auto value = scanner.number();
    if (!value || !scanner.at_end() || *value < 1 || *value > 1000) return std::nullopt;
    return static_cast<std::uint16_t>(std::lround(*value));
}

std::optional<double> parse_font_size(std::string_view text, double parent, const LengthContext& lengths) {
    for (const auto& [keyword, size] : font_size_keywords)
        if (text == keyword) return size;
    if (text == "larger") return parent * 1.2;
    if (text == "smaller") return parent / 1.2;
    if (text.ends_with('%')) {
        const auto fraction = parse_fraction(text);
        return fraction ? std::optional(*fraction * parent) : std::nullopt;
    }
    LengthContext context = lengths;
    context.font_size = parent;
    const auto size = parse_length(text, context);
    // A unitless percentage of nothing is no size.
    if (!size || *size < 0) return std::nullopt;
    return size;
}

std::optional<std::vector<double>> parse_dashes(std::string_view text, const LengthContext& lengths) {
    if (trim_space(text) == "none") return std::vector<double>{};
    std::vector<double> dashes;
    std::string_view rest = text;
    while (true) {
        rest = trim_space(rest);
        if (rest.empty()) break;
        std::size_t end = 0;
        while (end < rest.size() && rest[end] != ',' && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '\n')
            ++end;
        const auto length = parse_length(rest.substr(0, end), lengths);
        if (!length || *length < 0) return std::nullopt;
        dashes.push_back(*length);
        rest = rest.substr(end);
        if (!rest.empty() && rest.front() == ',') rest.remove_prefix(1);
    }
    if (dashes.size() % 2 == 1) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
    if (std::ranges::all_of(dashes, [](double d) { return d == 0; })) dashes.clear();
    return dashes;
}

/// A `transform-origin` of keywords, lengths and percentages as a point in user units, "x y": the reference box is
/// the viewport, as for any element without a box of its own. None when it cannot be read.
std::optional<std::string> resolved_origin(std::string_view value, const LengthContext& lengths) {
    std::vector<std::string_view> words;
    for (std::string_view rest = trim_space(value); !rest.empty(); rest = trim_space(rest)) {
        const std::size_t space = rest.find_first_of(" \t\n\r");
        words.push_back(rest.substr(0, space));
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space);
    }
    // A third value is the depth, which a flat drawing has none of.
    if (words.empty() || words.size() > 3) return std::nullopt;
    if (words.size() == 3 && parse_length(words[2], lengths).value_or(1) != 0) return std::nullopt;
    const auto vertical = [](std::string_view word) { return word == "top" || word == "bottom"; };
    const auto horizontal = [](std::string_view word) { return word == "left" || word == "right"; };
    std::string_view x = words[0], y = words.size() > 1 ? words[1] : "center";
    if (words.size() == 1 && vertical(x)) std::swap(x, y);
    if (words.size() > 1 && (vertical(x) || horizontal(y))) std::swap(x, y);
    const auto along = [&](std::string_view word, std::string_view start, std::string_view end,
                           LengthAxis axis) -> std::optional<double> {
        const double side = axis == LengthAxis::Horizontal ? lengths.viewport_width : lengths.viewport_height;
        if (word == start) return 0.0;
        if (word == "center") return side / 2;
        if (word == end) return side;
        if (word == "left" || word == "right" || word == "top" || word == "bottom") return std::nullopt;
        return parse_length(word, lengths, axis);
    };
    const auto at_x = along(x, "left", "right", LengthAxis::Horizontal);
    const auto at_y = along(y, "top", "bottom", LengthAxis::Vertical);
    if (!at_x || !at_y) return std::nullopt;
    return fmt::format("{} {}", *at_x, *at_y);
}

/// Applies one specified value; false when the value cannot be used, which leaves the property as it was.
bool apply(ComputedStyle& style, const ComputedStyle& parent, std::string_view name, std::string_view value,
           const LengthContext& lengths) {
    const auto opacity = [&](double& target) {
        const auto fraction = parse_fraction(value);
        if (!fraction) return false;
        target = std::clamp(*fraction, 0.0, 1.0);
        return true;
    };
    const auto length = [&](double& target, bool non_negative) {
        const auto parsed = parse_length(value, lengths);
        if (!parsed || (non_negative && *parsed < 0)) return false;
        target = *parsed;
        return true;
    };
    const auto paint = [&](SvgPaint& target) {
        const auto parsed = parse_paint(value, style.color);
        if (!parsed) return false;
        target = *parsed;
        return true;
    };
    if (name == "fill") return paint(style.fill);
    if (name == "stroke") return paint(style.stroke);
    if (name == "fill-opacity") return opacity(style.fill_opacity);
    if (name == "stroke-opacity") return opacity(style.stroke_opacity);
    if (name == "opacity") return opacity(style.opacity);
    if (name == "stop-opacity") return opacity(style.stop_opacity);
    if (name == "fill-rule" || name == "clip-rule") {
        if (value != "evenodd" && value != "nonzero") return false;
        (name == "fill-rule" ? style.fill_even_odd : style.clip_even_odd) = value == "evenodd";
        return true;
    }
    if (name == "stroke-width") return length(style.stroke_width, true);
    if (name == "stroke-dashoffset") return length(style.dash_offset, false);
    if (name == "stroke-miterlimit") {
        const auto limit = parse_fraction(value);
        if (!limit || *limit < 1) return false;
        style.miter_limit = *limit;
        return true;
    }
    if (name == "stroke-linecap") {
        using document::StrokeCap;
        if (value == "butt")
            style.cap = StrokeCap::Butt;
        else if (value == "round")
            style.cap = StrokeCap::Round;
        else if (value == "square")
            style.cap = StrokeCap::Square;
        else
            return false;
        return true;
    }
    if (name == "stroke-linejoin") {
        using document::StrokeJoin;
        if (value != "miter" && value != "miter-clip" && value != "round" && value != "bevel" && value != "arcs")
            return false;
        style.join_drawn_as_miter = value == "arcs" || value == "miter-clip" ? std::string(value) : "";
        if (value == "miter" || value == "miter-clip")
            style.join = StrokeJoin::Miter;
        else if (value == "round")
            style.join = StrokeJoin::Round;
        else if (value == "bevel")
            style.join = StrokeJoin::Bevel;
        else if (value == "arcs")
            style.join = StrokeJoin::Miter;
        else
            return false;
        return true;
    }
    if (name == "stroke-dasharray") {
        auto dashes = parse_dashes(value, lengths);
        if (!dashes) return false;
        style.dashes = std::move(*dashes);
        return true;
    }
    if (name == "color") {
        if (equals_ignoring_case(value, "currentColor")) return true;
        const auto color = parse_color(value);
        if (!color) return false;
        style.color = *color;
        return true;
    }
    if (name == "font-family") {
        auto families = parse_font_families(value);
        if (families.empty()) return false;
        style.font_families = std::move(families);
        return true;
    }
    if (name == "font-size") {
        const auto size = parse_font_size(value, parent.font_size, lengths);
        if (!size) return false;
        style.font_size = *size;
        return true;
    }
    if (name == "font-weight") {
        const auto weight = parse_font_weight(value, parent.font_weight);
        if (!weight) return false;
        style.font_weight = *weight;
        return true;
    }
    if (name == "font-style") {
        using document::FontStyle;
        if (value == "normal")
            style.font_style = FontStyle::Normal;
        else if (value == "italic")
            style.font_style = FontStyle::Italic;
        else if (value == "oblique")
            style.font_style = FontStyle::Oblique;
        else
            return false;
        return true;
    }
    if (name == "text-anchor") {
        if (value == "start")
            style.text_anchor = TextAnchor::Start;
        else if (value == "middle")
            style.text_anchor = TextAnchor::Middle;
        else if (value == "end")
            style.text_anchor = TextAnchor::End;
        else
            return false;
        return true;
    }
    if (name == "letter-spacing") {
        if (value == "normal") {
            style.letter_spacing = 0;
            return true;
        }
        LengthContext context = lengths;
        context.font_size = style.font_size;
        const auto spacing = parse_length(value, context);
        if (!spacing) return false;
        style.letter_spacing = *spacing;
        return true;
    }
    if (name == "visibility") {
        if (value != "visible" && value != "hidden" && value != "collapse") return false;
        return style.visible = value == "visible", true;
    }
    if (name == "display") {
        style.displayed = value != "none";
        return true;
    }
    if (name == "marker" || name == "marker-start" || name == "marker-mid" || name == "marker-end") {
        const std::string reference = value == "none" ? "" : std::string(value);
        if (!reference.empty() && !local_reference(value) && !value.starts_with("url(")) return false;
        if (name != "marker-mid" && name != "marker-end") style.marker_start = reference;
        if (name != "marker-start" && name != "marker-end") style.marker_mid = reference;
        if (name != "marker-start" && name != "marker-mid") style.marker_end = reference;
        style.has_markers = !style.marker_start.empty() || !style.marker_mid.empty() || !style.marker_end.empty();
        return true;
    }
    if (name == "clip-path") return style.clip_path = value == "none" ? "" : std::string(value), true;
    if (name == "mask") return style.mask = value == "none" ? "" : std::string(value), true;
    if (name == "filter") return style.filter = value == "none" ? "" : std::string(value), true;
    if (name == "mix-blend-mode") {
        style.blend_mode_name = value;
        style.blend_mode.reset();
        for (const auto& [word, mode] : blend_modes)
            if (value == word) style.blend_mode = mode;
        return true;
    }
    if (name == "isolation") {
        if (value != "isolate" && value != "auto") return false;
        return style.isolated = value == "isolate", true;
    }
    if (name == "stop-color") {
        style.stop_color_current = equals_ignoring_case(value, "currentColor");
        if (style.stop_color_current) return style.stop_color = style.color, true;
        const auto color = parse_color(value);
        if (!color) return false;
        style.stop_color = *color;
        return true;
    }
    if (name == "vector-effect") return style.non_scaling_stroke = value == "non-scaling-stroke", true;
    if (name == "paint-order") {
        const auto order = parse_paint_order(value);
        if (!order) return false;
        style.paint_order = *order;
        return true;
    }
    if (name == "text-decoration" || name == "text-decoration-line") {
        style.text_decorated = value != "none";
        for (std::string_view rest = value; !rest.empty();) {
            const std::size_t space = rest.find_first_of(" \t\n");
            const std::string_view word = rest.substr(0, space);
            style.underline = style.underline || word == "underline";
            style.overline = style.overline || word == "overline";
            style.line_through = style.line_through || word == "line-through";
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
        return true;
    }
    if (name == "writing-mode") {
        style.vertical_text = value.starts_with("tb") || value.starts_with("vertical");
        return true;
    }
    if (name == "transform") return style.css_transform = std::string(value), true;
    if (name == "transform-origin") {
        style.transform_origin = value;
        style.transform_origin_point = resolved_origin(value, lengths).value_or("");
        return true;
    }
    if (name == "image-rendering") {
        style.pixelated = value == "optimizeSpeed" || value == "pixelated" || value == "crisp-edges";
        return true;
    }
    if (name == "overflow") {
        if (value != "visible" && value != "hidden" && value != "scroll" && value != "auto" && value != "clip")
            return false;
        return style.overflow = value, true;
    }
    if (name == "color-interpolation") {
        if (value != "linearRGB" && value != "sRGB" && value != "auto") return false;
        return style.linear_rgb = value == "linearRGB", true;
    }
    if (name == "mask-type") {
        if (value != "alpha" && value != "luminance") return false;
        return style.alpha_mask = value == "alpha", true;
    }
    if (name == "white-space") {
        style.preserve_space = value == "pre" || value == "pre-wrap" || value == "break-spaces";
        return true;
    }
    return false;
}

/// `inherit` on a property that is not inherited takes the parent's value; the inherited ones have it already.
void inherit(ComputedStyle& style, const ComputedStyle& parent, std::string_view name) {
    if (name == "display") style.displayed = parent.displayed;
    if (name == "opacity") style.opacity = parent.opacity;
    if (name == "clip-path") style.clip_path = parent.clip_path;
    if (name == "mask") style.mask = parent.mask;
    if (name == "filter") style.filter = parent.filter;
    if (name == "stop-color") {
        style.stop_color = parent.stop_color;
        style.stop_color_current = parent.stop_color_current;
    }
    if (name == "stop-opacity") style.stop_opacity = parent.stop_opacity;
    if (name == "vector-effect") style.non_scaling_stroke = parent.non_scaling_stroke;
    if (name == "mix-blend-mode") {
        style.blend_mode = parent.blend_mode;
        style.blend_mode_name = parent.blend_mode_name;
    }
    if (name == "isolation") style.isolated = parent.isolated;
    if (name == "mask-type") style.alpha_mask = parent.alpha_mask;
    if (name == "overflow") style.overflow = parent.overflow.empty() ? "visible" : parent.overflow;
}

/// What was given as `currentColor`, here or where it was inherited from, is this element's own `color`.
void take_current_color(ComputedStyle& style) {
    for (SvgPaint* paint : {&style.fill, &style.stroke})
        if (paint->current_color) paint->color = style.color;
    if (style.stop_color_current) style.stop_color = style.color;
}

// Applied first, since lengths in ems and currentColor refer to them.
constexpr std::string_view early_properties[] = {"font-size", "color"};

} // namespace

namespace {

constexpr std::string_view svg_namespace = "http://www.w3.org/2000/svg";
constexpr std::string_view xlink_namespace = "http://www.w3.org/1999/xlink";

/// The namespace the element's prefix, or its lack of one, is bound to where it stands; none when nothing binds it.
std::optional<std::string_view> bound_namespace(pugi::xml_node element, std::string_view prefix) {
    for (pugi::xml_node at = element; at && at.type() == pugi::node_element; at = at.parent())
        for (const pugi::xml_attribute attribute : at.attributes()) {
            const std::string_view name = attribute.name();
            if (!name.starts_with("xmlns")) continue;
            if (prefix.empty() ? name.size() == 5
                               : name.size() == prefix.size() + 6 && name[5] == ':' && name.substr(6) == prefix)
                return std::string_view(attribute.value());
        }
    return std::nullopt;
}

/// Marks an element outside SVG's namespace with that namespace. No attribute read from a file can have this name,
/// which holds a space.
constexpr const char* foreign_marker = "corvane namespace";

std::string_view prefix_of(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

} // namespace

void mark_foreign_elements(pugi::xml_node root) {
    // The bindings an element declares, over those of the elements around it.
    struct Scope {
        std::size_t outer;
        std::vector<std::pair<std::string_view, std::string_view>> declared; ///< Prefix ("" by default), namespace.
    };
    constexpr std::size_t outermost = static_cast<std::size_t>(-1);
    // A drawing whose outermost element is unprefixed and binds no default namespace declares none, and is SVG
    // throughout; one that names SVG's namespace has its unprefixed elements in no namespace where none is bound.
    const bool declares_none = prefix_of(root.name()).empty() && !bound_namespace(root, "");
    std::vector<Scope> scopes;
    std::vector<std::pair<pugi::xml_node, std::size_t>> pending{{root, outermost}};
    while (!pending.empty()) {
        auto [node, scope] = pending.back();
        pending.pop_back();
        if (node.type() != pugi::node_element) continue;
        Scope own{scope, {}};
        for (const pugi::xml_attribute attribute : node.attributes())
            if (const std::string_view name = attribute.name(); name == "xmlns" || name.starts_with("xmlns:"))
                own.declared.emplace_back(name.size() == 5 ? std::string_view() : name.substr(6), attribute.value());
        if (!own.declared.empty()) {
            scopes.push_back(std::move(own));
            scope = scopes.size() - 1;
        }
        const std::string_view prefix = prefix_of(node.name());
        std::optional<std::string_view> bound;
        for (std::size_t at = scope; at != outermost && !bound; at = scopes[at].outer)
            for (const auto& [declared, space] : scopes[at].declared | std::views::reverse)
                if (declared == prefix) {
                    bound = space;
                    break;
                }
        // A drawing that declares no namespace is SVG all the same, and so is what it calls "svg:" unbound.
        const std::string_view space =
            bound.value_or((prefix.empty() && declares_none) || prefix == "svg" ? svg_namespace : std::string_view());
        if (space != svg_namespace) node.append_attribute(foreign_marker).set_value(std::string(space).c_str());
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            pending.emplace_back(child, scope);
    }
}

bool is_svg_element(pugi::xml_node element) {
    return element.type() == pugi::node_element && !element.attribute(foreign_marker);
}

std::string_view element_name(pugi::xml_node element) {
    if (!is_svg_element(element)) return {};
    const std::string_view name = element.name();
    const std::string_view prefix = prefix_of(name);
    return prefix.empty() ? name : name.substr(prefix.size() + 1);
}

std::optional<std::string_view> foreign_namespace(pugi::xml_node element) {
    if (element.type() != pugi::node_element) return std::nullopt;
    const pugi::xml_attribute marker = element.attribute(foreign_marker);
    if (!marker) return std::nullopt;
    return std::string_view(marker.value());
}

std::string_view href_of(pugi::xml_node element) {
    if (const pugi::xml_attribute href = element.attribute("href")) return href.value();
    for (const pugi::xml_attribute attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        if (!name.ends_with(":href") || name.starts_with("xmlns:")) continue;
        const std::string_view prefix = name.substr(0, name.size() - 5);
        if (bound_namespace(element, prefix).value_or(prefix == "xlink" ? xlink_namespace : "") == xlink_namespace)
            return attribute.value();
    }
    return {};
}

std::optional<Affine> element_transform(pugi::xml_node element, const ComputedStyle& style) {
    // An origin that could not be read leaves the transform it turns unread, and so named.
    const std::string_view origin =
        style.transform_origin_point.empty() ? std::string_view(style.transform_origin) : style.transform_origin_point;
    if (style.css_transform) return parse_css_transform(*style.css_transform, origin);
    const pugi::xml_attribute attribute = element.attribute("transform");
    if (!attribute) return Affine{};
    const auto parsed = parse_transform_list(attribute.value());
    return parsed ? about_origin(*parsed, origin) : std::nullopt;
}

pugi::xml_node next_inside(pugi::xml_node node, pugi::xml_node root, bool descend) {
    if (descend && node.first_child()) return node.first_child();
    while (node && node != root && !node.next_sibling()) node = node.parent();
    if (!node || node == root) return {};
    return node.next_sibling();
}

ComputedStyle compute_style(pugi::xml_node element, const ComputedStyle& parent, const StyleSheet& sheet,
                            const LengthContext& lengths, std::vector<StyleProblem>& problems) {
    ComputedStyle style = parent;
    // The properties that are not inherited start again at their initial values.
    const ComputedStyle initial;
    style.displayed = initial.displayed;
    style.opacity = initial.opacity;
    style.clip_path.clear();
    style.mask.clear();
    style.filter.clear();
    style.blend_mode = document::BlendMode::Normal;
    style.blend_mode_name.clear();
    style.isolated = false;
    style.alpha_mask = false;
    style.stop_color = initial.stop_color;
    style.stop_color_current = false;
    style.stop_opacity = initial.stop_opacity;
    style.non_scaling_stroke = false;
    style.text_decorated = parent.text_decorated;
    style.underline = parent.underline;
    style.overline = parent.overline;
    style.line_through = parent.line_through;
    style.vertical_text = parent.vertical_text;
    style.css_transform.reset();
    style.transform_origin.clear();
    style.transform_origin_point.clear();
    // An element that sets up a viewport of its own within the drawing hides what overflows it unless told otherwise,
    // as browsers' own style sheets say; any other shows it.
    const std::string_view own_name = element_name(element);
    const bool inner_svg = own_name == "svg" && element.parent().type() == pugi::node_element;
    style.overflow =
        inner_svg || own_name == "symbol" || own_name == "marker" || own_name == "pattern" || own_name == "image"
            ? "hidden"
            : "visible";

    Specified specified;
    for (const pugi::xml_attribute attribute : element.attributes())
        specify(specified, attribute.name(), attribute.value(), Origin::Attribute);
    for (const Declaration* declaration : sheet.matching(element))
        specify(specified, declaration->name, declaration->value,
                declaration->important ? Origin::ImportantSheet : Origin::Sheet);
    const std::vector<Declaration> inline_style = parse_declarations(element.attribute("style").value());
    for (const Declaration& declaration : inline_style)
        specify(specified, declaration.name, declaration.value,
                declaration.important ? Origin::ImportantStyle : Origin::StyleAttribute);
    if (const char* space = element.attribute("xml:space").value(); *space)
        style.preserve_space = std::string_view(space) == "preserve";

    LengthContext own_lengths = lengths;
    const auto apply_one = [&](std::string_view name, std::string_view value) {
        value = trim_space(value);
        if (value == "inherit") return inherit(style, parent, name);
        if (!apply(style, parent, name, value, own_lengths))
            problems.push_back({StyleProblem::Kind::Unreadable, std::string(name), std::string(value)});
        else if (takes_color(name) && has_spaced_color_function(value))
            problems.push_back({StyleProblem::Kind::Unsettled, std::string(name), std::string(value)});
        else if (has_spaced_reference(value))
            problems.push_back({StyleProblem::Kind::SpacedReference, std::string(name), std::string(value)});
        else if (const auto reading = takes_length(name) ? unsettled_reading_in(value, own_lengths) : std::nullopt)
            problems.push_back({StyleProblem::Kind::GuessedUnit, std::string(name), std::string(value), *reading});
    };
    for (std::string_view name : early_properties)
        if (const auto found = specified.find(name); found != specified.end()) apply_one(name, found->second.second);
    own_lengths.font_size = style.font_size;
    for (std::string_view name : known_properties) {
        if (std::ranges::find(early_properties, name) != std::end(early_properties)) continue;
        const auto found = specified.find(name);
        if (found == specified.end()) continue;
        // The transform attribute is the element's own; only a style's transform is a property, though the
        // origin of either may be given by attribute. Blending and isolation came with style sheets and have no
        // presentation attribute.
        if (found->second.first == Origin::Attribute &&
            (name == "transform" || name == "mix-blend-mode" || name == "isolation"))
            continue;
        apply_one(name, found->second.second);
    }
    take_current_color(style);
    if (!specified.unapplied) return style;
    for (const UnappliedProperty& property : unapplied_properties) {
        const auto found = specified.find(property.name);
        if (found == specified.end()) continue;
        const std::string_view value = trim_space(found->second.second);
        const bool neutral = std::ranges::find(property.neutral, value) != property.neutral.end() ||
                             (property.zero_neutral && parse_length(value, own_lengths) == 0.0);
        if (!value.empty() && !is_wide_keyword(value) && !neutral)
            problems.push_back({StyleProblem::Kind::Unapplied, std::string(property.name), std::string(value)});
    }
    if (const auto font = specified.find(unread_font_key); font != specified.end())
        problems.push_back({StyleProblem::Kind::Unreadable, "font", std::string(trim_space(font->second.second))});
    for (const std::string_view name : geometry_properties)
        if (const auto found = specified.find(name); found != specified.end())
            problems.push_back({StyleProblem::Kind::Unapplied, std::string(name), std::string(found->second.second)});
    return style;
}

} // namespace corvane::import_svg
