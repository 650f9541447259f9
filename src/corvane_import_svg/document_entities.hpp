#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/import/import_report.hpp"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

// The general entities a drawing declares in its document type, as older design tools write styles and namespaces.
// Only values written in the file itself are expanded; an entity that names another file is never read.
namespace corvane::import_svg {

/// What all entity references of one drawing may add to it.
inline constexpr std::uint64_t max_entity_expansion_bytes = std::uint64_t{16} << 20;
/// Entities named inside entity values, one within the other.
inline constexpr std::size_t max_entity_depth = 16;

struct EntityDeclarations {
    std::map<std::string, std::string, std::less<>> internal; ///< Name to the value as written.
    std::set<std::string, std::less<>> external;              ///< Declared with SYSTEM or PUBLIC.
    bool empty() const { return internal.empty() && external.empty(); }
};

/// The general entities of a document type's text (what follows `<!DOCTYPE`); the first declaration of a name holds.
EntityDeclarations read_entity_declarations(std::string_view doctype);

/// Replaces the references in every attribute value and text of a tree parsed without escapes: the five predefined
/// entities, character references and the declared entities. What cannot be expanded is noted in the report; an
/// expansion past the limits, or an entity that contains itself, is an error.
Result<void> resolve_entity_references(pugi::xml_node root, const EntityDeclarations& entities,
                                       document::ImportReport& report);

} // namespace corvane::import_svg
