#include "command.hpp"

#include "corvane_media/media_import.hpp"
#include "corvane_renderer/headless.hpp"

#include <fmt/format.h>

#include <cmath>

// Renders a stretch of an imported video as an export does, one frame after another, to show that the time grows
// with the length of the stretch and not with its square.

namespace corvane::bench {
namespace {

using namespace document;

Result<Project> project_showing(const media::ImportedMedia& imported) {
    if (!imported.poster) return fail(std::string("the media has no pictures"));
    const auto& poster = *imported.poster;
    const Size size{static_cast<float>(poster.width), static_cast<float>(poster.height)};
    Project project = new_project("video", Frame{{0, 0}, {size.width, size.height}});
    const EntityID screen{Uuid{0, 1}};
    project.entities.insert(screen, new_image_entity({poster.png, ImageFormat::Png, size, size, 1}));
    project.hierarchy.push_back(screen);
    project.media.push_back(imported.asset);
    MediaTrack track{.name = "video", .asset = imported.asset.id, .entity = screen};
    track.playback.trim_end_seconds = imported.asset.metadata.duration_seconds;
    project.media_tracks.insert(MediaTrackID{Uuid{0, 2}}, track);
    return project;
}

Result<std::string> media_render(const Arguments& arguments) {
    const std::string path = CORVANE_TRY(arguments.positional(0));
    const double seconds = CORVANE_TRY(arguments.number("--seconds", 2));
    const double fps = CORVANE_TRY(arguments.number("--fps", 30));
    const media::ImportedMedia imported = CORVANE_TRY(media::import_media_file(path));
    const Project project = CORVANE_TRY(project_showing(imported));
    const auto width = imported.poster->width, height = imported.poster->height;
    renderer::HeadlessRenderer renderer = renderer::processor_headless_renderer();
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * fps)));
    const Stopwatch stopwatch;
    for (int frame = 0; frame < frames; ++frame) {
        auto rendered = renderer::render_frame_to_rgba(renderer, project, width, height, frame / fps);
        if (!rendered) return fail(renderer::format_render_error(rendered.error()));
    }
    const double total = stopwatch.seconds();
    for (const std::string& failure : renderer.renderer.media->take_failures()) return fail(failure);
    return fmt::format(
        R"({{"seconds_of_video":{},"frames":{},"total_ms":{:.1f},"ms_per_frame":{:.3f},"width":{},"height":{}}})",
        seconds, frames, total * 1000, total * 1000 / frames, width, height);
}

const Command command("media_render", "VIDEO [--seconds S] [--fps F]", media_render);

} // namespace
} // namespace corvane::bench
