#include "corvane_import_svg/converter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>

// The attributes each element is read by, with the form of their values, so that a value the importer cannot read,
// and so leaves at its default, is named in the report wherever it stands.
namespace corvane::import_svg {
namespace {

using document::ImportOutcome;

enum class ValueForm : std::uint8_t {
    Length,       ///< A length or percentage, or "auto".
    LengthList,   ///< Lengths or percentages apart by spaces or commas.
    NumberList,   ///< Numbers apart by spaces or commas.
    Fraction,     ///< A number or a percentage.
    Transform,    ///< A transform list.
    ViewBox,      ///< Four numbers.
    AspectRatio,  ///< "[defer] <align> [meet | slice]".
    Units,        ///< userSpaceOnUse or objectBoundingBox.
    Spread,       ///< pad, reflect or repeat.
    MarkerUnits,  ///< strokeWidth or userSpaceOnUse.
    Orient,       ///< auto, auto-start-reverse or an angle.
    MaskType,     ///< luminance or alpha.
    Positive,     ///< A number above zero.
    HorizontalAt, ///< A length, or left, center or right.
    VerticalAt,   ///< A length, or top, center or bottom.
};

struct AttributeRule {
    std::string_view element;
    std::string_view attribute;
    ValueForm form;
};

using enum ValueForm;

constexpr AttributeRule attribute_rules[] = {
    {"path", "pathLength", Positive},
    {"rect", "pathLength", Positive},
    {"rect", "x", Length},
    {"rect", "y", Length},
    {"rect", "width", Length},
    {"rect", "height", Length},
    {"rect", "rx", Length},
    {"rect", "ry", Length},
    {"circle", "pathLength", Positive},
    {"circle", "cx", Length},
    {"circle", "cy", Length},
    {"circle", "r", Length},
    {"ellipse", "pathLength", Positive},
    {"ellipse", "cx", Length},
    {"ellipse", "cy", Length},
    {"ellipse", "rx", Length},
    {"ellipse", "ry", Length},
    {"line", "pathLength", Positive},
    {"line", "x1", Length},
    {"line", "y1", Length},
    {"line", "x2", Length},
    {"line", "y2", Length},
    {"polyline", "pathLength", Positive},
    {"polygon", "pathLength", Positive},
    {"svg", "x", Length},
    {"svg", "y", Length},
    {"svg", "width", Length},
    {"svg", "height", Length},
    {"svg", "viewBox", ViewBox},
    {"svg", "preserveAspectRatio", AspectRatio},
    {"symbol", "width", Length},
    {"symbol", "height", Length},
    {"symbol", "viewBox", ViewBox},
    {"symbol", "preserveAspectRatio", AspectRatio},
    {"use", "x", Length},
    {"use", "y", Length},
    {"use", "width", Length},
    {"use", "height", Length},
    {"image", "x", Length},
    {"image", "y", Length},
    {"image", "width", Length},
    {"image", "height", Length},
    {"image", "preserveAspectRatio", AspectRatio},
    {"linearGradient", "x1", Length},
    {"linearGradient", "y1", Length},
    {"linearGradient", "x2", Length},
    {"linearGradient", "y2", Length},
    {"linearGradient", "spreadMethod", Spread},
    {"radialGradient", "cx", Length},
    {"radialGradient", "cy", Length},
    {"radialGradient", "r", Length},
    {"radialGradient", "fx", Length},
    {"radialGradient", "fy", Length},
    {"radialGradient", "fr", Length},
    {"radialGradient", "spreadMethod", Spread},
    {"stop", "offset", Fraction},
    {"pattern", "x", Length},
    {"pattern", "y", Length},
    {"pattern", "width", Length},
    {"pattern", "height", Length},
    {"pattern", "patternUnits", Units},
    {"pattern", "patternContentUnits", Units},
    {"pattern", "patternTransform", Transform},
    {"pattern", "viewBox", ViewBox},
    {"pattern", "preserveAspectRatio", AspectRatio},
    {"marker", "markerWidth", Length},
    {"marker", "markerHeight", Length},
    {"marker", "refX", HorizontalAt},
    {"marker", "refY", VerticalAt},
    {"marker", "markerUnits", MarkerUnits},
    {"marker", "orient", Orient},
    {"marker", "viewBox", ViewBox},
    {"marker", "preserveAspectRatio", AspectRatio},
    {"mask", "x", Length},
    {"mask", "y", Length},
    {"mask", "width", Length},
    {"mask", "height", Length},
    {"mask", "maskUnits", Units},
    {"mask", "maskContentUnits", Units},
    {"mask", "mask-type", MaskType},
    {"clipPath", "clipPathUnits", Units},
    {"text", "x", LengthList},
    {"text", "y", LengthList},
    {"text", "dx", LengthList},
    {"text", "dy", LengthList},
    {"text", "rotate", NumberList},
    {"tspan", "x", LengthList},
    {"tspan", "y", LengthList},
    {"tspan", "dx", LengthList},
    {"tspan", "dy", LengthList},
    {"tspan", "rotate", NumberList},
};

/// The rules of one element, which stand together in the table.
std::span<const AttributeRule> rules_of(std::string_view element) {
    static const std::unordered_map<std::string_view, std::span<const AttributeRule>> by_element = [] {
        std::unordered_map<std::string_view, std::span<const AttributeRule>> made;
        const std::span<const AttributeRule> all(attribute_rules);
        for (std::size_t start = 0; start < all.size();) {
            std::size_t end = start;
            while (end < all.size() && all[end].element == all[start].element) ++end;
            made.emplace(all[start].element, all.subspan(start, end - start));
            start = end;
        }
        return made;
    }();
    const auto found = by_element.find(element);
    return found == by_element.end() ? std::span<const AttributeRule>() : found->second;
}

bool is_one_of(std::string_view value, std::initializer_list<std::string_view> words) {
    return std::ranges::find(words, value) != words.end();
}

bool is_aspect_ratio(std::string_view text) {
    std::string_view rest = trim_space(text);
    if (rest.starts_with("defer")) rest = trim_space(rest.substr(5));
    const std::size_t space = rest.find_first_of(" \t\n\r");
    const std::string_view align = rest.substr(0, space);
    const std::string_view fit = space == std::string_view::npos ? "" : trim_space(rest.substr(space));
    const bool aligned = align == "none" || (align.size() == 8 && align[0] == 'x' && align[4] == 'Y' &&
                                             is_one_of(align.substr(1, 3), {"Min", "Mid", "Max"}) &&
                                             is_one_of(align.substr(5, 3), {"Min", "Mid", "Max"}));
    return aligned && (fit.empty() || fit == "meet" || fit == "slice");
}

bool is_angle(std::string_view text) {
    NumberScanner scanner(text);
    if (!scanner.number()) return false;
    return is_one_of(trim_space(text.substr(scanner.position())), {"", "deg", "rad", "grad", "turn"});
}

bool readable(ValueForm form, std::string_view value, const LengthContext& lengths) {
    const std::string_view text = trim_space(value);
    const auto length = [&] { return parse_length(text, lengths).has_value(); };
    switch (form) {
    case Length: return text == "auto" || length();
    case LengthList: {
        std::string_view rest = text;
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find_first_of(" ,\t\n\r"), rest.size());
            if (end > 0 && !parse_length(rest.substr(0, end), lengths)) return false;
            rest = rest.substr(std::min(end + 1, rest.size()));
        }
        return true;
    }
    case NumberList: return number_list(text).has_value();
    case Fraction: return parse_fraction(text).has_value();
    case Positive: return positive_number(text).has_value();
    case Transform: return parse_transform_list(text).has_value();
    case ViewBox: {
        const auto numbers = number_list(text);
        return numbers && numbers->size() == 4;
    }
    case AspectRatio: return is_aspect_ratio(text);
    case Units: return is_one_of(text, {"userSpaceOnUse", "objectBoundingBox"});
    case Spread: return is_one_of(text, {"pad", "reflect", "repeat"});
    case MarkerUnits: return is_one_of(text, {"strokeWidth", "userSpaceOnUse"});
    case Orient: return is_one_of(text, {"auto", "auto-start-reverse"}) || is_angle(text);
    case MaskType: return is_one_of(text, {"luminance", "alpha"});
    case HorizontalAt: return is_one_of(text, {"left", "center", "right"}) || length();
    case VerticalAt: return is_one_of(text, {"top", "center", "bottom"}) || length();
    }
    return false;
}

/// Gradients and patterns lend each other attributes along at most this many references.
constexpr std::size_t most_checked_references = 16;

} // namespace

void Converter::check_paint_server(pugi::xml_node server, const LengthContext& lengths) {
    std::vector<pugi::xml_node> seen;
    for (pugi::xml_node node = server; node && seen.size() < most_checked_references;) {
        if (std::ranges::find(seen, node) != seen.end()) break;
        seen.push_back(node);
        check_attributes(node, lengths);
        // Programs differ on whether an origin turns a paint's own transform; it is turned about the user space's.
        const char* transform = element_name(node) == "pattern" ? "patternTransform" : "gradientTransform";
        if (node.attribute(transform))
            if (const std::string origin = style_in_place(node, lengths).transform_origin; !trim_space(origin).empty())
                note(ImportOutcome::Approximated, "svg_transform_origin_unsettled", node,
                     fmt::format("The transform-origin \"{}\" of a gradient or pattern is read differently by "
                                 "programs; its {} turns about the origin of the user space",
                                 trim_space(origin), transform));
        // A stop seldom has an id of its own; its gradient names where it stands.
        for (const pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element && element_name(child) == "stop")
                check_attributes(child, lengths, node);
        const auto next = local_reference(href_of(node));
        node = next ? find_id(*next) : pugi::xml_node();
    }
}

void Converter::check_attributes(pugi::xml_node element, const LengthContext& lengths, pugi::xml_node where) {
    const std::string_view name = element_name(element);
    if (!where) where = element;
    for (const AttributeRule& rule : rules_of(name)) {
        // The names are whole literals, so their text ends where the view does.
        const std::string_view attribute = rule.attribute;
        const pugi::xml_attribute given = element.attribute(attribute.data());
        if (!given) continue;
        const std::string_view value = given.value();
        // An empty value says no more than a missing one.
        if (trim_space(value).empty()) continue;
        const auto guessed = rule.form == Length ? unsettled_unit_reading(value, lengths) : std::nullopt;
        if (guessed)
            note(ImportOutcome::Approximated, "svg_length_unit_approximated", where,
                 fmt::format("The length \"{}\" of {} is measured with {}", value, attribute, *guessed));
        else if (!readable(rule.form, value, lengths))
            note(ImportOutcome::Skipped, "svg_attribute_invalid", where,
                 fmt::format("The value \"{}\" of {} could not be read and was left out", value, attribute));
    }
}

} // namespace corvane::import_svg
