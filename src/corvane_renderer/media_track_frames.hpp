#pragma once

#include "corvane_renderer/frame_renderer.hpp"

namespace corvane::renderer {

/// The frames of video and GIF tracks, through the media tools. A video or GIF that cannot be decoded keeps its
/// poster and is not tried again; the editor's renderer says so once on standard error, an export's renderer
/// keeps the failures for its warnings.
std::unique_ptr<MediaFrameSource> make_media_track_frames(RenderPurpose purpose);

} // namespace corvane::renderer
