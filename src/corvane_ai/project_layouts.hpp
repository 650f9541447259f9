#pragma once

#include "corvane_ai/design_plan.hpp"
#include "corvane_base/cancel_flag.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <optional>

// Turning a design plan into the layers and clips of a project, through the built-in pieces' project builder.
namespace corvane::ai {

/// The project of the plan at the request's size, length and frame rate; none once `cancel` is set.
std::optional<document::Project> compose_project(const DesignPlan& plan, const GenerationRequest& request,
                                                 IdSource& ids, text_layout::TextLayoutContext& text,
                                                 const CancelFlag& cancel);

} // namespace corvane::ai
