#pragma once

#include <string>
#include <string_view>

namespace corvane::shell {

/// A safe file-name stem for a document or project name: ASCII letters, digits, `_` and `-`; every run of other
/// characters becomes one `-`, none leads and none trails. "Untitled" when nothing is left.
std::string file_name_slug(std::string_view name);

} // namespace corvane::shell
