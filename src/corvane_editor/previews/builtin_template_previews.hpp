#pragma once

#include "corvane_editor/previews/project_previews.hpp"

#include <string_view>

namespace corvane::editor {

/// The built-in template of that slug made into a project with no replacements, with its preview range; none when
/// there is no such template or it cannot be made.
std::optional<TemplatePreviewSource> builtin_template_preview(std::string_view slug);

} // namespace corvane::editor
