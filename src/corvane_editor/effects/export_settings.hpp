#pragma once

#include "corvane_document/types/ids.hpp"
#include "corvane_intent/document.hpp"

#include <cstdint>
#include <optional>

namespace corvane::editor {

/// A checked export request, complete for the export worker.
struct ExportSettings {
    document::ProjectID project; ///< The project exported, or the first of the composition.
    /// Set when the whole chain that starts at this project is exported as one timeline.
    std::optional<document::ProjectID> composition;
    double fps = 0;
    double start_seconds = 0;
    double end_seconds = 0;
    /// The playhead, for still images; none outside animate mode, where a still shows the layers as they hold them,
    /// as the canvas does there.
    std::optional<double> still_time;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t ray_samples = 0;
    std::uint8_t ray_bounces = 0;
    intent::ExportFormat format{};
    bool loop_playback = false;
    bool ray_tracing = false;
    bool ray_denoise = false;

    bool operator==(const ExportSettings&) const = default;
};

} // namespace corvane::editor
