#include "corvane_import_svg/style_sheet.hpp"

#include "corvane_import_svg/svg_values.hpp"

#include <algorithm>
#include <cstring>

namespace corvane::import_svg {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string without_comments(std::string_view css) {
    std::string result;
    result.reserve(css.size());
    for (std::size_t i = 0; i < css.size();) {
        if (css.compare(i, 2, "/*") == 0) {
            const std::size_t end = css.find("*/", i + 2);
            if (end == std::string_view::npos) break;
            i = end + 2;
            result += ' ';
        } else if (css.compare(i, 4, "<!--") == 0 || css.compare(i, 3, "-->") == 0) {
            i += css[i] == '<' ? 4 : 3;
        } else {
            result += css[i++];
        }
    }
    return result;
}

/// None when the selector uses anything but the supported forms.
std::optional<std::vector<CompoundSelector>> parse_selector(std::string_view text) {
    std::vector<CompoundSelector> compounds;
    std::size_t at = 0;
    char combinator = ' ';
    while (true) {
        while (at < text.size() && is_space(text[at])) ++at;
        if (at >= text.size()) break;
        if (text[at] == '>') {
            if (compounds.empty()) return std::nullopt;
            combinator = '>';
            ++at;
            continue;
        }
        CompoundSelector compound;
        compound.combinator = combinator;
        combinator = ' ';
        bool any = false;
        while (at < text.size() && !is_space(text[at]) && text[at] != '>') {
            const char c = text[at];
            if (c == '*') {
                ++at;
                any = true;
                continue;
            }
            const bool prefixed = c == '.' || c == '#';
            std::size_t start = prefixed ? at + 1 : at;
            std::size_t end = start;
            while (end < text.size() && is_name_char(text[end])) ++end;
            if (end == start) return std::nullopt;
            const std::string_view name = text.substr(start, end - start);
            if (c == '.')
                compound.classes.emplace_back(name);
            else if (c == '#')
                compound.id = name;
            else if (compound.type.empty() && !any)
                compound.type = name;
            else
                return std::nullopt;
            any = true;
            at = end;
        }
        if (!any) return std::nullopt;
        compounds.push_back(std::move(compound));
    }
    if (compounds.empty() || combinator == '>') return std::nullopt;
    return compounds;
}

bool has_class(pugi::xml_node element, std::string_view wanted) {
    const std::string_view classes = element.attribute("class").value();
    std::size_t at = 0;
    while (at < classes.size()) {
        while (at < classes.size() && is_space(classes[at])) ++at;
        std::size_t end = at;
        while (end < classes.size() && !is_space(classes[end])) ++end;
        if (end > at && classes.substr(at, end - at) == wanted) return true;
        at = end;
    }
    return false;
}

std::string_view local_name(pugi::xml_node element) {
    std::string_view name = element.name();
    if (name.starts_with("svg:")) name.remove_prefix(4);
    return name;
}

bool matches_compound(const CompoundSelector& compound, pugi::xml_node element) {
    if (element.type() != pugi::node_element) return false;
    if (!compound.type.empty() && local_name(element) != compound.type) return false;
    if (!compound.id.empty() && compound.id != element.attribute("id").value()) return false;
    return std::ranges::all_of(compound.classes, [&](const std::string& c) { return has_class(element, c); });
}

/// Right to left; a descendant combinator tries every ancestor, which the selector lengths of real files keep small.
bool matches_from(const std::vector<CompoundSelector>& selector, std::size_t index, pugi::xml_node element) {
    if (!matches_compound(selector[index], element)) return false;
    if (index == 0) return true;
    const char combinator = selector[index].combinator;
    for (pugi::xml_node ancestor = element.parent(); ancestor && ancestor.type() == pugi::node_element;
         ancestor = ancestor.parent()) {
        if (matches_from(selector, index - 1, ancestor)) return true;
        if (combinator == '>') return false;
    }
    return false;
}

constexpr std::size_t max_selector_compounds = 16;

} // namespace

std::vector<Declaration> parse_declarations(std::string_view text) {
    std::vector<Declaration> declarations;
    const std::string clean = without_comments(text);
    std::string_view rest = clean;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view item = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = trim_space(item.substr(0, colon));
        std::string_view value = trim_space(item.substr(colon + 1));
        bool important = false;
        if (const std::size_t bang = value.rfind('!');
            bang != std::string_view::npos && equals_ignoring_case(trim_space(value.substr(bang + 1)), "important")) {
            important = true;
            value = trim_space(value.substr(0, bang));
        }
        if (name.empty() || value.empty()) continue;
        declarations.push_back({lowered(name), std::string(value), important});
    }
    return declarations;
}

bool is_for_screen(std::string_view media) {
    if (trim_space(media).empty()) return true;
    while (true) {
        const std::size_t comma = media.find(',');
        const std::string_view medium = trim_space(media.substr(0, comma));
        if (equals_ignoring_case(medium, "all") || equals_ignoring_case(medium, "screen")) return true;
        if (comma == std::string_view::npos) return false;
        media.remove_prefix(comma + 1);
    }
}

void StyleSheet::add(std::string_view css) {
    const std::string clean = without_comments(css);
    std::string_view rest = clean;
    while (true) {
        rest = trim_space(rest);
        if (rest.empty()) return;
        if (rest.front() == '@') {
            // At-rules: a statement up to ';' or a block with its nested blocks.
            const std::size_t semicolon = rest.find(';'), brace = rest.find('{');
            if (brace == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < brace)) {
                unsupported.emplace_back(trim_space(rest.substr(0, semicolon)));
                if (semicolon == std::string_view::npos) return;
                rest = rest.substr(semicolon + 1);
                continue;
            }
            int depth = 0;
            std::size_t at = brace;
            for (; at < rest.size(); ++at) {
                if (rest[at] == '{') ++depth;
                if (rest[at] == '}' && --depth == 0) break;
            }
            // The rules for the screen apply, as the drawing is shown on one.
            const std::string_view rule = trim_space(rest.substr(0, brace));
            if (rule.starts_with("@media") && rule.size() > 6 && is_space(rule[6]) && is_for_screen(rule.substr(6)))
                add(rest.substr(brace + 1, std::min(at, rest.size()) - brace - 1));
            else
                unsupported.emplace_back(rule);
            rest = at < rest.size() ? rest.substr(at + 1) : std::string_view();
            continue;
        }
        const std::size_t open = rest.find('{');
        if (open == std::string_view::npos) return;
        const std::size_t close = rest.find('}', open);
        const std::string_view selectors = rest.substr(0, open);
        const std::string_view body =
            rest.substr(open + 1, (close == std::string_view::npos ? rest.size() : close) - open - 1);
        rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
        const std::vector<Declaration> declarations = parse_declarations(body);
        std::string_view list = selectors;
        while (true) {
            const std::size_t comma = list.find(',');
            const std::string_view text = trim_space(list.substr(0, comma));
            auto selector = parse_selector(text);
            if (selector && selector->size() <= max_selector_compounds) {
                StyleRule rule{.selector = std::move(*selector), .declarations = declarations, .order = rules.size()};
                for (const CompoundSelector& compound : rule.selector) {
                    rule.specificity[0] += compound.id.empty() ? 0 : 1;
                    rule.specificity[1] += static_cast<int>(compound.classes.size());
                    rule.specificity[2] += compound.type.empty() ? 0 : 1;
                }
                rules.push_back(std::move(rule));
            } else if (!text.empty()) {
                unsupported.emplace_back(text);
            }
            if (comma == std::string_view::npos) break;
            list = list.substr(comma + 1);
        }
    }
}

std::vector<const Declaration*> StyleSheet::matching(pugi::xml_node element) const {
    std::vector<const StyleRule*> matched;
    for (const StyleRule& rule : rules)
        if (matches_from(rule.selector, rule.selector.size() - 1, element)) matched.push_back(&rule);
    std::ranges::stable_sort(matched, [](const StyleRule* a, const StyleRule* b) {
        return a->specificity != b->specificity ? a->specificity < b->specificity : a->order < b->order;
    });
    std::vector<const Declaration*> declarations;
    for (const StyleRule* rule : matched)
        for (const Declaration& declaration : rule->declarations) declarations.push_back(&declaration);
    return declarations;
}

} // namespace corvane::import_svg
