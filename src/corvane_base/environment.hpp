#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

/// An empty variable counts as unset.
std::optional<std::string> environment_variable(const std::string& name);

/// The variable `LUMENFOLD_<NAME>`, or else `CORVANE_<NAME>`; the name is put in upper case. A variable that is set
/// and empty counts as set, as the locations of tools want.
std::optional<std::string> env_var_with_prefixes(std::string_view name);

} // namespace corvane
