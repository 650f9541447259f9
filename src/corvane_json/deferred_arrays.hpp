#pragma once

#include "corvane_json/value.hpp"

namespace corvane::json {

/// The whole of an array that a parse left unbuilt, kept with its tree from the first time it is asked for.
Value build_deferred_array(const Value& deferred);

} // namespace corvane::json
