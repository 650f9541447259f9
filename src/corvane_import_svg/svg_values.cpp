#include "corvane_import_svg/svg_values.hpp"

#include "corvane_import_svg/named_colors.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace corvane::import_svg {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr double px_per_inch = 96;

std::optional<double> unit_factor(std::string_view unit, const LengthContext& context) {
    if (unit.empty() || equals_ignoring_case(unit, "px")) return 1.0;
    if (equals_ignoring_case(unit, "pt")) return px_per_inch / 72;
    if (equals_ignoring_case(unit, "pc")) return px_per_inch / 6;
    if (equals_ignoring_case(unit, "in")) return px_per_inch;
    if (equals_ignoring_case(unit, "cm")) return px_per_inch / 2.54;
    if (equals_ignoring_case(unit, "mm")) return px_per_inch / 25.4;
    if (equals_ignoring_case(unit, "q")) return px_per_inch / 101.6;
    if (equals_ignoring_case(unit, "em")) return context.font_size;
    if (equals_ignoring_case(unit, "rem")) return context.root_font_size;
    // The advance of "0", which most text faces set near half their size, where it was not measured.
    if (equals_ignoring_case(unit, "ch"))
        return context.zero_advance > 0 ? context.zero_advance : context.font_size / 2;
    if (equals_ignoring_case(unit, "vw")) return context.root_width / 100;
    if (equals_ignoring_case(unit, "vh")) return context.root_height / 100;
    if (equals_ignoring_case(unit, "vmin")) return std::min(context.root_width, context.root_height) / 100;
    if (equals_ignoring_case(unit, "vmax")) return std::max(context.root_width, context.root_height) / 100;
    if (equals_ignoring_case(unit, "ex")) return context.font_size / 2;
    return std::nullopt;
}

/// The arguments of "name(a, b c)" after the name; none without both parentheses.
std::optional<std::string_view> function_arguments(std::string_view text, std::string_view name) {
    if (text.size() < name.size() + 2 || !equals_ignoring_case(text.substr(0, name.size()), name)) return std::nullopt;
    std::string_view rest = trim_space(text.substr(name.size()));
    if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return std::nullopt;
    return rest.substr(1, rest.size() - 2);
}

/// The parts of a colour function's arguments: commas between all of them, as SVG writes colours, or spaces between
/// the channels and a slash before the alpha, as newer CSS does. None for a mix of the two, which neither reads.
std::optional<std::vector<std::string_view>> color_parts(std::string_view arguments) {
    std::vector<std::string_view> parts;
    if (arguments.find(',') != std::string_view::npos) {
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = arguments.find(',', start);
            const std::string_view part = trim_space(arguments.substr(start, comma - start));
            if (part.empty() || std::ranges::any_of(part, [](char c) { return is_space(c) || c == '/'; }))
                return std::nullopt;
            parts.push_back(part);
            if (comma == std::string_view::npos) return parts;
            start = comma + 1;
        }
    }
    const std::size_t slash = arguments.find('/');
    std::size_t start = 0;
    const std::string_view channels = arguments.substr(0, slash);
    for (std::size_t i = 0; i <= channels.size(); ++i) {
        if (i == channels.size() || is_space(channels[i])) {
            if (i > start) parts.push_back(channels.substr(start, i - start));
            start = i + 1;
        }
    }
    if (slash != std::string_view::npos) {
        const std::string_view alpha = trim_space(arguments.substr(slash + 1));
        if (parts.size() != 3 || alpha.empty() ||
            std::ranges::any_of(alpha, [](char c) { return is_space(c) || c == '/'; }))
            return std::nullopt;
        parts.push_back(alpha);
    } else if (parts.size() != 3) {
        return std::nullopt;
    }
    return parts;
}

/// The colour function that `text` starts with and its arguments; none when it starts with no colour function.
std::optional<std::pair<std::string_view, std::string_view>> color_function(std::string_view text) {
    for (std::string_view name : {"rgba", "rgb", "hsla", "hsl"})
        if (const auto arguments = function_arguments(text, name)) return std::pair{name, *arguments};
    return std::nullopt;
}

std::optional<double> channel(std::string_view part) {
    if (part.ends_with('%')) {
        const auto value = parse_fraction(part);
        return value ? std::optional(std::clamp(*value, 0.0, 1.0)) : std::nullopt;
    }
    NumberScanner scanner(part);
    const auto value = scanner.number();
    if (!value || !scanner.at_end()) return std::nullopt;
    return std::clamp(*value / 255, 0.0, 1.0);
}

std::optional<double> alpha_part(std::string_view part) {
    const auto value = parse_fraction(part);
    return value ? std::optional(std::clamp(*value, 0.0, 1.0)) : std::nullopt;
}

std::optional<document::Color> hex_color(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits) {
        const char l = lower(c);
        const int digit = is_digit(l) ? l - '0' : (l >= 'a' && l <= 'f') ? l - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    const auto byte = [&](int shift, int bits) {
        const std::uint32_t raw = (value >> shift) & ((1u << bits) - 1);
        return bits == 4 ? static_cast<float>(raw * 17) / 255 : static_cast<float>(raw) / 255;
    };
    switch (digits.size()) {
    case 3: return document::Color{byte(8, 4), byte(4, 4), byte(0, 4), 1};
    case 4: return document::Color{byte(12, 4), byte(8, 4), byte(4, 4), byte(0, 4)};
    case 6: return document::Color{byte(16, 8), byte(8, 8), byte(0, 8), 1};
    case 8: return document::Color{byte(24, 8), byte(16, 8), byte(8, 8), byte(0, 8)};
    default: return std::nullopt;
    }
}

double hue_to_rgb(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

std::optional<document::Color> hsl_color(std::span<const std::string_view> parts) {
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    std::string_view hue_text = parts[0];
    if (hue_text.ends_with("deg")) hue_text.remove_suffix(3);
    NumberScanner scanner(hue_text);
    const auto hue = scanner.number();
    const auto saturation = parse_fraction(parts[1]);
    const auto lightness = parse_fraction(parts[2]);
    if (!hue || !scanner.at_end() || !saturation || !lightness || !parts[1].ends_with('%') || !parts[2].ends_with('%'))
        return std::nullopt;
    const double h = std::fmod(std::fmod(*hue, 360) + 360, 360) / 360;
    const double s = std::clamp(*saturation, 0.0, 1.0), l = std::clamp(*lightness, 0.0, 1.0);
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    double alpha = 1;
    if (parts.size() == 4) {
        const auto a = alpha_part(parts[3]);
        if (!a) return std::nullopt;
        alpha = *a;
    }
    return document::Color{static_cast<float>(hue_to_rgb(p, q, h + 1.0 / 3)), static_cast<float>(hue_to_rgb(p, q, h)),
                           static_cast<float>(hue_to_rgb(p, q, h - 1.0 / 3)), static_cast<float>(alpha)};
}

std::optional<document::Color> rgb_color(std::span<const std::string_view> parts) {
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    const auto r = channel(parts[0]), g = channel(parts[1]), b = channel(parts[2]);
    if (!r || !g || !b) return std::nullopt;
    // The three channels are all numbers or all percentages.
    const bool percent = parts[0].ends_with('%');
    if (parts[1].ends_with('%') != percent || parts[2].ends_with('%') != percent) return std::nullopt;
    double alpha = 1;
    if (parts.size() == 4) {
        const auto a = alpha_part(parts[3]);
        if (!a) return std::nullopt;
        alpha = *a;
    }
    return document::Color{static_cast<float>(*r), static_cast<float>(*g), static_cast<float>(*b),
                           static_cast<float>(alpha)};
}

std::optional<Affine> transform_function(std::string_view name, std::span<const double> v) {
    const auto count = v.size();
    if (name == "matrix" && count == 6) return Affine{v[0], v[1], v[2], v[3], v[4], v[5]};
    if (name == "translate" && (count == 1 || count == 2)) return Affine::translate({v[0], count == 2 ? v[1] : 0});
    if (name == "scale" && (count == 1 || count == 2)) return Affine::scale(v[0], count == 2 ? v[1] : v[0]);
    if (name == "rotate" && (count == 1 || count == 3)) {
        const Affine turn = Affine::rotate(v[0] * std::numbers::pi / 180);
        if (count == 1) return turn;
        return Affine::translate({v[1], v[2]}) * turn * Affine::translate({-v[1], -v[2]});
    }
    if (name == "skewX" && count == 1) return Affine{1, 0, std::tan(v[0] * std::numbers::pi / 180), 1, 0, 0};
    if (name == "skewY" && count == 1) return Affine{1, std::tan(v[0] * std::numbers::pi / 180), 0, 1, 0, 0};
    return std::nullopt;
}

} // namespace

void NumberScanner::skip_space() {
    while (position_ < text_.size() && is_space(text_[position_])) ++position_;
}

void NumberScanner::skip_separator() {
    skip_space();
    if (position_ < text_.size() && text_[position_] == ',') {
        ++position_;
        skip_space();
    }
}

bool NumberScanner::at_end() {
    skip_space();
    return position_ >= text_.size();
}

char NumberScanner::peek() {
    skip_space();
    return position_ < text_.size() ? text_[position_] : '\0';
}

std::optional<double> NumberScanner::number() {
    skip_space();
    const std::size_t start = position_;
    std::size_t at = position_;
    const auto has = [&](std::size_t i) { return i < text_.size(); };
    if (has(at) && (text_[at] == '+' || text_[at] == '-')) ++at;
    bool digits = false;
    while (has(at) && is_digit(text_[at])) ++at, digits = true;
    if (has(at) && text_[at] == '.') {
        ++at;
        while (has(at) && is_digit(text_[at])) ++at, digits = true;
    }
    if (!digits) return std::nullopt;
    // An exponent only counts when digits follow it, so "2em" stays a number and a unit.
    if (has(at) && (text_[at] == 'e' || text_[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (has(exponent) && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
        if (has(exponent) && is_digit(text_[exponent])) {
            at = exponent;
            while (has(at) && is_digit(text_[at])) ++at;
        }
    }
    std::string_view token = text_.substr(start, at - start);
    if (token.front() == '+') token.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
    position_ = at;
    return value;
}

std::optional<bool> NumberScanner::flag() {
    skip_space();
    if (position_ >= text_.size()) return std::nullopt;
    const char c = text_[position_];
    if (c != '0' && c != '1') return std::nullopt;
    ++position_;
    return c == '1';
}

std::optional<std::vector<double>> number_list(std::string_view text) {
    NumberScanner scanner(text);
    std::vector<double> numbers;
    while (!scanner.at_end()) {
        const auto value = scanner.number();
        if (!value) return std::nullopt;
        numbers.push_back(*value);
        scanner.skip_separator();
    }
    return numbers;
}

std::optional<double> parse_length(std::string_view text, const LengthContext& context, LengthAxis axis) {
    text = trim_space(text);
    NumberScanner scanner(text);
    const auto value = scanner.number();
    if (!value) return std::nullopt;
    const std::string_view unit = text.substr(scanner.position());
    if (unit == "%") {
        const double w = context.viewport_width, h = context.viewport_height;
        const double reference = axis == LengthAxis::Horizontal ? w
                                 : axis == LengthAxis::Vertical ? h
                                                                : std::sqrt((w * w + h * h) / 2);
        return *value / 100 * reference;
    }
    const auto factor = unit_factor(unit, context);
    if (!factor) return std::nullopt;
    return *value * *factor;
}

bool in_advances(std::string_view length) {
    length = trim_space(length);
    NumberScanner scanner(length);
    return scanner.number() && equals_ignoring_case(length.substr(scanner.position()), "ch");
}

std::optional<std::string_view> unsettled_unit_reading(std::string_view length, const LengthContext& context) {
    length = trim_space(length);
    NumberScanner scanner(length);
    if (!scanner.number()) return std::nullopt;
    const std::string_view unit = length.substr(scanner.position());
    if (equals_ignoring_case(unit, "ch") && !(context.zero_advance > 0)) return "a \"0\" half the font size wide";
    if (equals_ignoring_case(unit, "ex")) return "an \"x\" half the font size high";
    for (const std::string_view viewport : {"vw", "vh", "vmin", "vmax"})
        if (equals_ignoring_case(unit, viewport)) return "the drawing's own viewport as the window showing it";
    return std::nullopt;
}

std::optional<double> positive_number(std::string_view text) {
    const auto numbers = number_list(text);
    if (!numbers || numbers->size() != 1 || !((*numbers)[0] > 0) || !std::isfinite((*numbers)[0])) return std::nullopt;
    return numbers->front();
}

std::optional<double> parse_fraction(std::string_view text) {
    text = trim_space(text);
    NumberScanner scanner(text);
    const auto value = scanner.number();
    if (!value) return std::nullopt;
    const std::string_view rest = text.substr(scanner.position());
    if (rest.empty()) return *value;
    if (rest == "%") return *value / 100;
    return std::nullopt;
}

std::optional<document::Color> parse_color(std::string_view text) {
    text = trim_space(text);
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') return hex_color(text.substr(1));
    if (equals_ignoring_case(text, "transparent")) return document::transparent_black;
    if (const auto function = color_function(text)) {
        const auto parts = color_parts(function->second);
        if (!parts) return std::nullopt;
        return function->first.starts_with("rgb") ? rgb_color(*parts) : hsl_color(*parts);
    }
    if (const auto rgb = named_color(text)) {
        return document::Color{static_cast<float>((*rgb >> 16) & 0xff) / 255,
                               static_cast<float>((*rgb >> 8) & 0xff) / 255, static_cast<float>(*rgb & 0xff) / 255, 1};
    }
    return std::nullopt;
}

bool has_spaced_color_function(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (lower(text[at]) != 'r' && lower(text[at]) != 'h') continue;
        if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) continue;
        const std::size_t close = text.find(')', at);
        if (close == std::string_view::npos) return false;
        const auto function = color_function(text.substr(at, close + 1 - at));
        if (function && function->second.find(',') == std::string_view::npos &&
            parse_color(text.substr(at, close + 1 - at)))
            return true;
    }
    return false;
}

bool has_spaced_reference(std::string_view text) {
    for (std::size_t at = 0; at + 4 <= text.size(); ++at) {
        if (!equals_ignoring_case(text.substr(at, 4), "url(")) continue;
        const std::size_t close = text.find(')', at);
        if (close == std::string_view::npos) return false;
        if (is_space(text[at + 4]) || is_space(text[close - 1])) return true;
        at = close;
    }
    return false;
}

std::optional<std::string_view> unsettled_reading_in(std::string_view text, const LengthContext& context) {
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find_first_of(" ,\t\n\r/"), rest.size());
        if (const auto reading = unsettled_unit_reading(rest.substr(0, end), context)) return reading;
        rest = rest.substr(std::min(end + 1, rest.size()));
    }
    return std::nullopt;
}

std::optional<Affine> parse_transform_list(std::string_view text) {
    Affine result;
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && (is_space(text[at]) || text[at] == ',')) ++at;
        if (at >= text.size()) return result;
        const std::size_t name_start = at;
        while (at < text.size() && ((text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z'))) ++at;
        const std::string_view name = text.substr(name_start, at - name_start);
        while (at < text.size() && is_space(text[at])) ++at;
        if (at >= text.size() || text[at] != '(') return std::nullopt;
        const std::size_t close = text.find(')', at);
        if (close == std::string_view::npos) return std::nullopt;
        const auto values = number_list(text.substr(at + 1, close - at - 1));
        if (!values) return std::nullopt;
        const auto step = transform_function(name, *values);
        if (!step) return std::nullopt;
        result = result * *step;
        at = close + 1;
    }
}

std::optional<std::string_view> local_reference(std::string_view text) {
    text = trim_space(text);
    if (text.size() >= 5 && equals_ignoring_case(text.substr(0, 4), "url(")) {
        const std::size_t close = text.find(')');
        if (close == std::string_view::npos) return std::nullopt;
        text = trim_space(text.substr(4, close - 4));
        if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
            text = text.substr(1, text.size() - 2);
    }
    if (text.size() < 2 || text.front() != '#') return std::nullopt;
    return text.substr(1);
}

bool is_outside_reference(std::string_view text) {
    text = trim_space(text);
    if (text.empty()) return false;
    if (text.size() >= 4 && equals_ignoring_case(text.substr(0, 4), "url(")) {
        const std::size_t close = text.find(')');
        text = trim_space(text.substr(4, close == std::string_view::npos ? text.size() : close - 4));
        if (!text.empty() && (text.front() == '"' || text.front() == '\'')) text.remove_prefix(1);
    }
    return !text.empty() && text.front() != '#';
}

std::string_view trim_space(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

namespace {

/// The text with "px" and "deg" after numbers left out; none when a number has any other unit.
std::optional<std::string> without_css_units(std::string_view text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size();) {
        const bool after_number =
            at > 0 && (std::isdigit(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '.');
        if (after_number && text.substr(at).starts_with("px")) {
            at += 2;
        } else if (after_number && text.substr(at).starts_with("deg")) {
            at += 3;
        } else if (after_number && std::isalpha(static_cast<unsigned char>(text[at])) && text[at] != 'e') {
            return std::nullopt;
        } else {
            plain += text[at++];
        }
    }
    return plain;
}

} // namespace

std::optional<Affine> parse_css_transform(std::string_view text, std::string_view origin) {
    text = trim_space(text);
    if (text == "none") return Affine{};
    // Pixels are user units, and degrees the transform list's own.
    const auto plain = without_css_units(text);
    const auto transform = plain ? parse_transform_list(*plain) : std::nullopt;
    if (!transform) return std::nullopt;
    return about_origin(*transform, origin);
}

std::optional<Affine> about_origin(const Affine& transform, std::string_view origin) {
    if (trim_space(origin).empty()) return transform;
    const auto plain_origin = without_css_units(trim_space(origin));
    const auto point = plain_origin ? number_list(*plain_origin) : std::nullopt;
    if (!point || point->size() != 2) return std::nullopt;
    const Point pivot{(*point)[0], (*point)[1]};
    return Affine::translate(pivot) * transform * Affine::translate({-pivot.x, -pivot.y});
}

} // namespace corvane::import_svg
