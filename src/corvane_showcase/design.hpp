#pragma once

#include "corvane_templates/design.hpp"

namespace corvane::showcase {

/// The pieces draw with the colours, curves and shared clips of every built-in project.
namespace design = templates::design;

} // namespace corvane::showcase
