#include "corvane_import_svg/document_entities.hpp"

#include "corvane_base/utf8.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace corvane::import_svg {
namespace {

using document::ImportOutcome;

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_name_character(char c) {
    return c != ';' && c != '&' && c != '%' && c != '<' && c != '>' && c != '"' && c != '\'' && !is_xml_space(c);
}

/// Reads the declarations of a document type's internal subset, one at a time.
class SubsetReader {
public:
    explicit SubsetReader(std::string_view text) : text_(text) {}

    EntityDeclarations read() {
        EntityDeclarations declarations;
        // The subset starts at the first bracket outside the quoted public and system identifiers.
        while (at_ < text_.size() && text_[at_] != '[') {
            if (text_[at_] == '"' || text_[at_] == '\'') {
                skip_quoted();
            } else {
                ++at_;
            }
        }
        if (at_ >= text_.size()) return declarations;
        ++at_;
        while (at_ < text_.size() && text_[at_] != ']') {
            if (starts_with("<!--")) {
                skip_past("-->");
            } else if (starts_with("<?")) {
                skip_past("?>");
            } else if (starts_with("<!ENTITY")) {
                at_ += 8;
                entity(declarations);
            } else if (starts_with("<!")) {
                skip_declaration();
            } else {
                ++at_;
            }
        }
        return declarations;
    }

private:
    bool starts_with(std::string_view prefix) const { return text_.substr(at_).starts_with(prefix); }

    void skip_past(std::string_view end) {
        const std::size_t found = text_.find(end, at_);
        at_ = found == std::string_view::npos ? text_.size() : found + end.size();
    }

    void skip_space() {
        while (at_ < text_.size() && is_xml_space(text_[at_])) ++at_;
    }

    void skip_quoted() {
        const char quote = text_[at_++];
        const std::size_t end = text_.find(quote, at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
    }

    void skip_declaration() {
        while (at_ < text_.size() && text_[at_] != '>') {
            if (text_[at_] == '"' || text_[at_] == '\'') {
                skip_quoted();
            } else {
                ++at_;
            }
        }
        if (at_ < text_.size()) ++at_;
    }

    std::string_view name() {
        const std::size_t start = at_;
        while (at_ < text_.size() && is_name_character(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

    void entity(EntityDeclarations& declarations) {
        skip_space();
        // Parameter entities only shape the document type; a drawing's content never names them.
        const bool parameter = at_ < text_.size() && text_[at_] == '%';
        if (parameter) {
            ++at_;
            skip_space();
        }
        const std::string name(this->name());
        skip_space();
        if (at_ < text_.size() && (text_[at_] == '"' || text_[at_] == '\'')) {
            const char quote = text_[at_++];
            const std::size_t end = text_.find(quote, at_);
            if (end == std::string_view::npos) {
                at_ = text_.size();
                return;
            }
            const std::string_view value = text_.substr(at_, end - at_);
            at_ = end + 1;
            if (!parameter && !name.empty() && !declarations.external.contains(name))
                declarations.internal.try_emplace(name, value);
        } else if (!parameter && !name.empty() && !declarations.internal.contains(name)) {
            declarations.external.insert(name);
        }
        skip_declaration();
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> predefined_entities{{
    {"lt", "<"},
    {"gt", ">"},
    {"amp", "&"},
    {"apos", "'"},
    {"quot", "\""},
}};

std::optional<char32_t> character_reference(std::string_view reference) {
    if (!reference.starts_with('#') || reference.size() < 2) return std::nullopt;
    const bool hexadecimal = reference[1] == 'x';
    const std::string_view digits = reference.substr(hexadecimal ? 2 : 1);
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hexadecimal ? 16 : 10);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    // Only characters that XML allows in a document.
    const bool allowed = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                         (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
    if (!allowed) return std::nullopt;
    return static_cast<char32_t>(value);
}

enum class Place : std::uint8_t { Attribute, Text };

class Resolver {
public:
    Resolver(const EntityDeclarations& entities, document::ImportReport& report)
        : entities_(entities), report_(report) {}

    /// The text with its references replaced, or none when it has none.
    Result<std::optional<std::string>> resolve(std::string_view text, Place place) {
        if (text.find('&') == std::string_view::npos) return std::optional<std::string>();
        std::string out;
        out.reserve(text.size());
        CORVANE_TRY(expand(text, place, 0, out));
        return std::optional<std::string>(std::move(out));
    }

private:
    Result<void> expand(std::string_view text, Place place, std::size_t depth, std::string& out) {
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t amp = text.find('&', at);
            out.append(text.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
            if (amp == std::string_view::npos) break;
            const std::size_t semicolon = text.find(';', amp + 1);
            const std::string_view reference =
                semicolon == std::string_view::npos ? std::string_view() : text.substr(amp + 1, semicolon - amp - 1);
            if (reference.empty() || !std::ranges::all_of(reference, is_name_character)) {
                out += '&';
                at = amp + 1;
                continue;
            }
            at = semicolon + 1;
            CORVANE_TRY(replace(reference, place, depth, out));
        }
        return {};
    }

    Result<void> replace(std::string_view reference, Place place, std::size_t depth, std::string& out) {
        if (const auto character = character_reference(reference)) {
            utf8::append(out, *character);
            return {};
        }
        for (const auto& [name, value] : predefined_entities) {
            if (reference == name) {
                out += value;
                return {};
            }
        }
        const auto found = entities_.internal.find(reference);
        if (found == entities_.internal.end()) {
            const bool outside = entities_.external.contains(reference);
            if (noted_.emplace(reference).second) {
                if (outside)
                    report_.note(ImportOutcome::MissingAsset, "svg_entity_outside_file", std::nullopt,
                                 fmt::format("The entity \"{}\" names a file outside the drawing, which is never read",
                                             reference));
                else
                    report_.note(ImportOutcome::Skipped, "svg_entity_undeclared", std::nullopt,
                                 fmt::format("The entity \"{}\" is not declared and was kept as written", reference));
            }
            if (!outside) out.append("&").append(reference).append(";");
            return {};
        }
        if (depth >= max_entity_depth || std::ranges::find(open_, reference) != open_.end())
            return fail(fmt::format("the drawing's entity \"{}\" refers to itself or nests more than {} levels deep",
                                    reference, max_entity_depth));
        // Markup as written, not a "&lt;" that only reads as one once expanded.
        if (place == Place::Text && found->second.find('<') != std::string::npos) {
            if (noted_.emplace(reference).second)
                report_.note(ImportOutcome::Skipped, "svg_entity_markup_skipped", std::nullopt,
                             fmt::format("The entity \"{}\" holds elements, which are not expanded", reference));
            return {};
        }
        std::string value;
        open_.push_back(reference);
        CORVANE_TRY(expand(found->second, place, depth + 1, value));
        open_.pop_back();
        // A value stands in an attribute as its spaces would after normalisation.
        if (place == Place::Attribute) std::ranges::replace_if(value, is_xml_space, ' ');
        expanded_ += value.size();
        if (expanded_ > max_entity_expansion_bytes)
            return fail(fmt::format("the drawing's entities expand to more than {} bytes", max_entity_expansion_bytes));
        out += value;
        return {};
    }

    const EntityDeclarations& entities_;
    document::ImportReport& report_;
    std::vector<std::string_view> open_;
    std::set<std::string, std::less<>> noted_;
    std::uint64_t expanded_ = 0;
};

} // namespace

EntityDeclarations read_entity_declarations(std::string_view doctype) { return SubsetReader(doctype).read(); }

Result<void> resolve_entity_references(pugi::xml_node root, const EntityDeclarations& entities,
                                       document::ImportReport& report) {
    Resolver resolver(entities, report);
    // An explicit stack: a drawing may nest deeper than the call stack would take.
    std::vector<pugi::xml_node> pending{root};
    while (!pending.empty()) {
        pugi::xml_node node = pending.back();
        pending.pop_back();
        if (node.type() == pugi::node_pcdata) {
            if (auto resolved = CORVANE_TRY(resolver.resolve(node.value(), Place::Text)))
                node.set_value(resolved->c_str());
            continue;
        }
        if (node.type() != pugi::node_element && node.type() != pugi::node_document) continue;
        for (pugi::xml_attribute attribute : node.attributes())
            if (auto resolved = CORVANE_TRY(resolver.resolve(attribute.value(), Place::Attribute)))
                attribute.set_value(resolved->c_str());
        for (const pugi::xml_node child : node.children()) pending.push_back(child);
    }
    return {};
}

} // namespace corvane::import_svg
