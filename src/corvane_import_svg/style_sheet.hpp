#pragma once

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The CSS that drawings carry: declarations in `style` attributes and rules in `<style>` elements, with type, class,
// id and universal selectors joined by descendant and child combinators.
namespace corvane::import_svg {

struct Declaration {
    std::string name; ///< Lower case.
    std::string value;
    bool important = false;
};

std::vector<Declaration> parse_declarations(std::string_view text);

/// Whether a list of media names the screen or all media outright, or is empty; one that asks more of a medium does
/// not.
bool is_for_screen(std::string_view media);

struct CompoundSelector {
    std::string type; ///< Empty for any.
    std::string id;
    std::vector<std::string> classes;
    char combinator = ' '; ///< How it joins the compound before it: ' ' (descendant) or '>' (child).
};

struct StyleRule {
    std::vector<CompoundSelector> selector; ///< The last one is the element styled.
    std::array<int, 3> specificity{};       ///< Ids, classes, types.
    std::vector<Declaration> declarations;
    std::size_t order = 0;
};

struct StyleSheet {
    std::vector<StyleRule> rules;
    std::vector<std::string> unsupported; ///< Selectors and at-rules left out, as written.

    /// Adds the rules of one `<style>` element's text.
    void add(std::string_view css);
    /// The declarations that apply to `element`, weakest first.
    std::vector<const Declaration*> matching(pugi::xml_node element) const;
};

} // namespace corvane::import_svg
