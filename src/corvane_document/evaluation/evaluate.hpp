#pragma once

#include "corvane_document/project/project.hpp"

namespace corvane::document {

/// The project as it looks at `seconds`: a copy with its instances synchronised and every clip applied.
/// Never fails; a value that cannot be applied is skipped.
Project evaluate_project_at(const Project& project, double seconds);

} // namespace corvane::document
