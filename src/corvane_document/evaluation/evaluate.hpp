#pragma once

#include "corvane_document/project/project.hpp"

namespace corvane::document {

/// The project as it looks at `seconds`: a copy with its instances synchronised and every clip applied.
/// Never fails; a value that cannot be applied is skipped.
Project evaluate_project_at(const Project& project, double seconds);
/// The project as its layers hold it, with no clip applied: what the inspector shows and the canvas edits outside
/// animate mode. A copy with its instances synchronised.
Project project_at_rest(const Project& project);
/// `project_at_rest` with its clips left out, so that it looks so at every time: a still of what the canvas shows
/// outside animate mode, for whatever evaluates it again.
Project motionless_at_rest(const Project& project);

} // namespace corvane::document
