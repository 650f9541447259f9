#include "corvane_document/fragment/fragment_error.hpp"

#include "corvane_document/types/document_fragment.hpp"

#include <fmt/format.h>

namespace corvane::document {

std::string describe(const FragmentError& error) {
    using enum FragmentError::Kind;
    switch (error.kind) {
    case Json: return "invalid document fragment JSON: " + error.reason;
    case MissingVersion: return "fragment is missing its schema version";
    case InvalidVersion: return "fragment schema version must be an unsigned 32-bit integer";
    case UnsupportedVersion:
        return fmt::format("fragment schema version {} is not supported; current version is {}", error.found,
                           current_fragment_version);
    case EmptySelection: return "cannot export an empty selection";
    case MissingSelection:
        return fmt::format("selected hierarchy node does not exist: {0}({0}ID({1}))",
                           error.node.is_group() ? "Group" : "Entity", error.node.uuid().to_string());
    case InvalidSource: return "cannot export malformed project hierarchy: " + error.reason;
    case InvalidFragment: return "invalid document fragment: " + error.reason;
    case MissingDestinationGroup: return "fragment destination group does not exist: " + error.node.uuid().to_string();
    }
    broken_invariant("every fragment error has a text");
}

std::unexpected<FragmentError> invalid_fragment(std::string_view reason) {
    return fail(FragmentError{FragmentError::Kind::InvalidFragment, std::string(reason)});
}

std::unexpected<FragmentError> invalid_source(std::string_view reason) {
    return fail(FragmentError{FragmentError::Kind::InvalidSource, std::string(reason)});
}

} // namespace corvane::document
