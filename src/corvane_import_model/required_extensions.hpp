#pragma once

#include "corvane_base/result.hpp"

#include <string>
#include <vector>

namespace corvane::import_model {

/// Refuses a model that lists in `extensionsRequired` an extension this importer cannot honour, naming every such
/// extension. A model's geometry may lie where only its required extension can read it, so this is decided before
/// anything else of the model is read.
Result<void> check_required_extensions(const std::vector<std::string>& required);

/// Whether the importer keeps what `name` means, draws the model as its author meant without it, or warns of what
/// it loses in a warning of its own; one that it only warns of is refused where the model requires it.
bool is_understood_extension(std::string_view name);

} // namespace corvane::import_model
