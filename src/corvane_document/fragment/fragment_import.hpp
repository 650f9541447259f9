#pragma once

#include "corvane_document/fragment/fragment_error.hpp"
#include "corvane_document/project/project.hpp"

namespace corvane::document {

/// Where a fragment's roots go. An index past the end appends.
struct FragmentDestination {
    NodeParent parent;
    std::size_t index = 0;
};

/// Adds a copy of the fragment to the project under fresh ids, or fails and leaves the project as it was.
FragmentResult<FragmentImport> import_document_fragment(Project& project, const DocumentFragment& fragment,
                                                        const FragmentDestination& destination, IdSource& ids);

} // namespace corvane::document
