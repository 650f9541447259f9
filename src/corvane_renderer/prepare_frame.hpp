#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_renderer/frame_renderer.hpp"

#include <memory>

namespace corvane::renderer {

/// Evaluates `project` at `seconds` and builds its frame for a raster of `width` × `height`, scaled to fit with its
/// top-left corner at the raster's. Fails only for a zero size. `cache_scope` names the project among those that
/// share this renderer, so that each keeps its own decoded images.
Result<PreparedFrame, RenderError> prepare_project_frame(FrameRenderer& renderer, const document::Project& project,
                                                         std::uint32_t width, std::uint32_t height, double seconds,
                                                         document::ProjectID cache_scope = {});
/// The same for a project that is already as `evaluate_project_at` gives it at `seconds`.
Result<PreparedFrame, RenderError> prepare_evaluated_frame(FrameRenderer& renderer,
                                                           std::shared_ptr<const document::Project> evaluated,
                                                           std::uint32_t width, std::uint32_t height, double seconds,
                                                           document::ProjectID cache_scope = {});

/// Adds to `renderer.notices` those of `notices` not told before, named after their entities in `evaluated`.
void take_render_notices(FrameRenderer& renderer, const document::Project& evaluated,
                         std::vector<RenderNotice> notices);

} // namespace corvane::renderer
