#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_document/scene/scene.hpp"
#include "corvane_export/export_request.hpp"

namespace corvane::test {

/// A project of one plain colour, `seconds` long.
inline document::Project plain_project(document::Color color, float width = 8, float height = 6, double seconds = 2) {
    document::Project project = document::new_project("plain", {{0, 0}, {width, height}});
    project.background_color = color;
    project.background_paint = {};
    project.timeline.edit().settings.duration_seconds = seconds;
    return project;
}

inline exporting::ExportJobSettings job_of(double fps, double start, double end, std::uint32_t width = 8,
                                           std::uint32_t height = 6) {
    return {std::nullopt, fps, start, end, width, height};
}

} // namespace corvane::test
