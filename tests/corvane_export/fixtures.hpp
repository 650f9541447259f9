#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_export/export_request.hpp"

#include <cmath>
#include <cstdint>

namespace corvane::test {

/// A project of one plain colour, `seconds` long.
inline document::Project plain_project(document::Color color, float width = 8, float height = 6, double seconds = 2) {
    document::Project project = document::new_project("plain", {{0, 0}, {width, height}});
    project.background_color = color;
    project.background_paint = {};
    project.timeline.edit().settings.duration_seconds = seconds;
    return project;
}

/// A black square project of `side` pixels seen head-on by its 3D camera, whose 45 degrees span the frame at z = 0,
/// with none of the post-processing that only the raster path has (bloom, vignette, contact shading) and no studio
/// light.
inline document::Project head_on_3d_project(std::uint32_t side) {
    const float half = static_cast<float>(side) / 2;
    document::Project project = plain_project({0, 0, 0, 1}, static_cast<float>(side), static_cast<float>(side));
    project.camera_3d.enabled = true;
    project.camera_3d.field_of_view_degrees = 45;
    project.camera_3d.position = {half, half, half / std::tan(22.5f * 3.1415927f / 180)};
    project.camera_3d.target = {half, half, 0};
    document::RenderSettings3d& settings = project.render_settings_3d;
    settings.bloom_enabled = false;
    settings.vignette = 0;
    settings.ambient_occlusion = 0;
    settings.environment_intensity = 0;
    return project;
}

inline exporting::ExportJobSettings job_of(double fps, double start, double end, std::uint32_t width = 8,
                                           std::uint32_t height = 6) {
    return {std::nullopt, fps, start, end, width, height};
}

} // namespace corvane::test

#include "corvane_base/file.hpp"
#include "corvane_export/export_events.hpp"
#include "corvane_export/raster_export.hpp"
#include "corvane_image/decode.hpp"
#include "support/picture.hpp"
#include "support/scratch_folder.hpp"
#include "support/shell_command.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace corvane::test {

inline Picture picture_of(const std::filesystem::path& path, image::Format format = image::Format::Png) {
    const Bytes bytes = read_file(path, UINT32_MAX).value();
    const image::RgbaImage image = image::decode_rgba(bytes, format).value();
    return {image.pixels, image.size.width, image.size.height};
}

/// Every event an export sent, up to the end of its channel.
inline std::vector<exporting::ExportEvent> drain(const exporting::ExportEventChannel& channel) {
    std::vector<exporting::ExportEvent> events;
    while (auto event = channel.try_receive()) events.push_back(std::move(*event));
    return events;
}

inline std::vector<exporting::ExportProgress> progress_of(const std::vector<exporting::ExportEvent>& events) {
    std::vector<exporting::ExportProgress> progress;
    for (const auto& event : events) {
        if (const auto* p = std::get_if<exporting::ExportProgress>(&event)) progress.push_back(*p);
    }
    return progress;
}

/// An executable shell script standing in for the encoder.
inline std::filesystem::path fake_encoder(const ScratchFolder& folder, const std::string& name,
                                          const std::string& body) {
    const auto path = folder.write(name, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

inline std::string probe(const std::filesystem::path& file, const std::string& options) {
    return run_command("ffprobe -v error " + options + " '" + file.string() + "' 2>&1").text;
}

/// What the raster and video exports run with: a scratch folder, the processor renderer, a channel and a cancel flag.
struct RasterExportRun : testing::Test {
    ScratchFolder folder;
    renderer::HeadlessRenderer renderer = renderer::processor_headless_renderer();
    exporting::ExportEventChannel channel;
    CancelFlag cancel;

    exporting::ExportResult<exporting::ExportOutcome> run(exporting::ExportRequest request) {
        return exporting::run_raster_export(std::move(request), renderer, cancel, exporting::ExportEvents(channel));
    }
};

inline const document::Color red{1, 0, 0, 1};
inline const document::Color blue{0, 0, 1, 1};

} // namespace corvane::test
