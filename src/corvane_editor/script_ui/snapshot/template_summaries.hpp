#pragma once

#include "corvane_editor/script_ui/snapshot/status_snapshot.hpp"
#include "corvane_templates/template_package.hpp"

#include <span>

namespace corvane::editor::snapshot {

/// What the gallery shows of a template: its metadata and the current value of each slot, or no slots when the
/// package fails its checks or a slot's target cannot be read.
TemplateSummary summarize_template(const templates::TemplatePackage& package);

/// The summaries of the built-in templates in gallery order. They never change, so they are made once.
std::span<const TemplateSummary> builtin_template_summaries();

} // namespace corvane::editor::snapshot
