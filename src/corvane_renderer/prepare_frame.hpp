#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_renderer/frame_renderer.hpp"

namespace corvane::renderer {

/// Evaluates `project` at `seconds` and builds its frame for a raster of `width` × `height`, scaled to fit with its
/// top-left corner at the raster's. Fails only for a zero size. `cache_scope` names the project among those that
/// share this renderer, so that each keeps its own decoded images.
Result<PreparedFrame, RenderError> prepare_project_frame(FrameRenderer& renderer, const document::Project& project,
                                                         std::uint32_t width, std::uint32_t height, double seconds,
                                                         document::ProjectID cache_scope = {});

} // namespace corvane::renderer
