#pragma once

#include "corvane_base/result.hpp"
#include "corvane_document/types/hierarchy_node.hpp"

#include <string>

namespace corvane::document {

struct FragmentError {
    enum class Kind : std::uint8_t {
        Json,
        MissingVersion,
        InvalidVersion,
        UnsupportedVersion,
        EmptySelection,
        MissingSelection,
        InvalidSource,
        InvalidFragment,
        MissingDestinationGroup,
    };

    Kind kind = Kind::InvalidFragment;
    std::string reason;      ///< For `Json`, `InvalidSource` and `InvalidFragment`.
    std::uint32_t found = 0; ///< The version, for `UnsupportedVersion`.
    HierarchyNode node;      ///< For `MissingSelection` and `MissingDestinationGroup`.

    bool operator==(const FragmentError&) const = default;
};

template <class T = void>
using FragmentResult = Result<T, FragmentError>;

std::string describe(const FragmentError& error);

std::unexpected<FragmentError> invalid_fragment(std::string_view reason);
std::unexpected<FragmentError> invalid_source(std::string_view reason);

} // namespace corvane::document
