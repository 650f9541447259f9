#include "corvane/frame/export_diagnostics.hpp"

#include <array>

namespace corvane::shell {
namespace {

/// A display text that starts with `start`, and holds `middle` after it when one is given, has `code`.
struct DiagnosticRow {
    std::string_view start;
    std::string_view middle;
    std::string_view code;
};

constexpr std::string_view cancelled_start = "export cancelled after ";
constexpr std::string_view unknown_code = "export_failed";

constexpr std::array diagnostic_rows = {
    DiagnosticRow{"export dimensions ", {}, "invalid_dimensions"},
    DiagnosticRow{"export FPS ", {}, "invalid_fps"},
    DiagnosticRow{"GIF FPS ", {}, "invalid_fps"},
    DiagnosticRow{"export range must be finite, non-negative, and increasing; got ", {}, "invalid_range"},
    DiagnosticRow{"export frame count ", {}, "invalid_frame_count"},
    DiagnosticRow{"export workload requires ", {}, "invalid_workload"},
    DiagnosticRow{"still export time must be finite and non-negative; got ", {}, "invalid_time"},
    DiagnosticRow{"invalid project composition: ", {}, "invalid_composition"},
    DiagnosticRow{"composition project ", " does not exist", "invalid_composition"},
    DiagnosticRow{"composition project ", " is not a chain root", "invalid_composition"},
    DiagnosticRow{"composition export requires at least two linked projects", {}, "invalid_composition"},
    DiagnosticRow{"composition project ", " has invalid dimensions ", "invalid_dimensions"},
    DiagnosticRow{"composition project ", " has invalid duration ", "invalid_range"},
    DiagnosticRow{"composition project ", "; expected ", "invalid_dimensions"},
    DiagnosticRow{"composition export range ", " exceeds global duration ", "invalid_range"},
    DiagnosticRow{"H.264 CRF must be within [0, 51]; got ", {}, "invalid_quality"},
    DiagnosticRow{"WebM CRF must be within [0, 63]; got ", {}, "invalid_quality"},
    DiagnosticRow{"audio sample rate must be within [8000, 192000] Hz; got ", {}, "invalid_audio_settings"},
    DiagnosticRow{"audio channels must be within [1, 8]; got ", {}, "invalid_audio_settings"},
    DiagnosticRow{"video export has ", {}, "too_many_audio_tracks"},
    DiagnosticRow{"staged audio payload exceeds the supported maximum of ", {}, "audio_payload_too_large"},
    DiagnosticRow{"GIF quantizer speed must be within [1, 30]; got ", {}, "invalid_gif_quality"},
    DiagnosticRow{"export batch contains ", " item(s); the supported range is 1..=", "invalid_batch"},
    DiagnosticRow{"export batch contains duplicate destination ", {}, "duplicate_batch_destination"},
    DiagnosticRow{"invalid export destination ", {}, "invalid_destination"},
    DiagnosticRow{"sequence destination already exists: ", {}, "destination_exists"},
    DiagnosticRow{"render failed: ", {}, "render_failed"},
    DiagnosticRow{"failed to decode rendered frame: ", {}, "frame_decode_failed"},
    DiagnosticRow{"GIF encoding failed: ", {}, "gif_encode_failed"},
    DiagnosticRow{"Lottie JSON encoding failed: ", {}, "lottie_encode_failed"},
    DiagnosticRow{"failed to create temporary export in ", {}, "staging_failed"},
    DiagnosticRow{"failed to create sequence staging directory in ", {}, "staging_failed"},
    DiagnosticRow{"failed to write ", {}, "write_failed"},
    DiagnosticRow{"failed to publish export to ", {}, "publish_failed"},
    DiagnosticRow{"failed to launch export worker: ", {}, "worker_launch_failed"},
    DiagnosticRow{"failed to launch ", {}, "encoder_missing"},
    DiagnosticRow{"failed while waiting for encoder: ", {}, "encoder_wait_failed"},
    DiagnosticRow{"encoder failed with status ", {}, "encoder_failed"},
    DiagnosticRow{"encoder ", " could not run: ", "encoder_process_failed"},
};

/// Raster render modes are refused by name of the format: "SVG export does not support raster render modes".
constexpr std::string_view render_mode_ending = " export does not support raster render modes";

bool matches(const DiagnosticRow& row, std::string_view text) {
    if (!text.starts_with(row.start)) return false;
    return row.middle.empty() || text.substr(row.start.size()).find(row.middle) != std::string_view::npos;
}

} // namespace

ExportFailureKind classify_export_failure(std::string_view display_text) {
    if (display_text.starts_with(cancelled_start)) return {.cancelled = true};
    // The worker's own launch failure shares its start with the encoder's, so it comes first in the table.
    for (const DiagnosticRow& row : diagnostic_rows) {
        if (matches(row, display_text)) return {.code = row.code};
    }
    if (display_text.ends_with(render_mode_ending)) return {.code = "unsupported_render_mode"};
    return {.code = unknown_code};
}

} // namespace corvane::shell
