#pragma once

#include "corvane_document/types/paint.hpp"

#include <vector>

// Gradients from outside files often have more stops than a document gradient holds.
namespace corvane::import_svg {

/// Removes the stops whose colour their neighbours predict best, until the document's limit is met.
void reduce_stops(std::vector<document::GradientStop>& stops);

/// The plain average of the stops' colours, for a gradient that must become one colour.
document::Color average_color(const std::vector<document::GradientStop>& stops);

} // namespace corvane::import_svg
