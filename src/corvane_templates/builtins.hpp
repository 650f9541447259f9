#pragma once

#include "corvane_templates/template_package.hpp"

#include <span>
#include <string_view>
#include <vector>

namespace corvane::templates {

/// The 15 templates the program ships, in gallery order. Built on the first call, then shared read-only for as long
/// as the process runs, so every caller sees the same ids.
std::span<const TemplatePackage> builtin_templates();
/// The built-in template of that slug, compared exactly.
const TemplatePackage* find_builtin_template(std::string_view slug);

/// A fresh build of the list, under new random ids; stops the program if a definition fails its checks.
std::vector<TemplatePackage> build_builtin_templates();

} // namespace corvane::templates
