#pragma once

#include "corvane_document/fragment/fragment_error.hpp"
#include "corvane_document/types/document_fragment.hpp"

namespace corvane::document {

/// The fragment is self-contained: every record hangs from exactly one root, no reference leaves it, no id repeats,
/// and every track suits its target.
FragmentResult<> validate_document_fragment(const DocumentFragment& fragment);

} // namespace corvane::document
