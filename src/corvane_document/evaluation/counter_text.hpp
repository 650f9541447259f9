#pragma once

#include "corvane_document/types/keyframe.hpp"

namespace corvane::document {

/// The text that a counter shows, such as "$1,234.50". Ties round to even.
std::string format_counter_text(const CounterValue& counter);

} // namespace corvane::document
