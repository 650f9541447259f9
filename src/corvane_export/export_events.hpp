#pragma once

#include "corvane_base/cancel_flag.hpp"
#include "corvane_base/channel.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_export/export_error.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvane::exporting {

/// Content that the chosen format cannot represent exactly. Only the message leaves the export.
struct ExportWarning {
    std::string message;
    std::optional<document::EntityID> entity;
    std::uint8_t kind = 0; ///< Chosen by the warning's producer.
    bool operator==(const ExportWarning&) const = default;
};

/// The kind of the warning that a video or GIF of the project could not be decoded and showed its poster.
inline constexpr std::uint8_t media_failure_warning_kind = 9;
/// The kind of the warning that a 3D text was drawn without its bevel.
inline constexpr std::uint8_t dropped_bevel_warning_kind = 10;

/// The rate a file plays at when it is lower than the one asked, as a GIF's above 50 frames a second.
struct SlowerFrameRate {
    double asked = 0;
    double written = 0; ///< The frames written over the range's length.
    bool operator==(const SlowerFrameRate&) const = default;
};

struct ExportOutcome {
    std::filesystem::path destination;
    std::vector<ExportWarning>
        warnings; ///< For raster formats, what the path tracer leaves out, undecodable media and dropped bevels.
    std::uint64_t frame_count = 0;
    std::optional<SlowerFrameRate> slower_rate;
    bool operator==(const ExportOutcome&) const = default;
};

enum class ExportStage : std::uint8_t { Render, Encode };

struct ExportProgress {
    std::uint64_t completed_frames = 0;
    std::uint64_t total_frames = 0;
    double frame_time_seconds = 0;
    float current_frame_progress = 0; ///< Within the frame in work.
    ExportStage stage = ExportStage::Render;
    bool operator==(const ExportProgress&) const = default;
};

struct ExportFinished {
    ExportOutcome outcome;
};
struct ExportFailed {
    ExportError error;
};
using ExportEvent = std::variant<ExportFinished, ExportFailed, ExportProgress>;

/// Unbounded: the worker never waits on the shell.
using ExportEventChannel = Channel<ExportEvent>;

/// Progress within one frame, as a fraction 0..1.
using FrameProgress = std::function<void(float)>;

/// Sends events; a send that the shell no longer receives is ignored.
class ExportEvents {
public:
    explicit ExportEvents(ExportEventChannel channel) : channel_(std::move(channel)) {}
    /// The forwarder: a complete record, unchanged.
    void progress(const ExportProgress& progress) const { channel_.send(progress); }
    /// Reports progress within frame `index` of `total`, at `seconds`.
    FrameProgress frame_reporter(std::uint64_t index, std::uint64_t total, double seconds) const;
    /// Reports progress within a still at `seconds`.
    FrameProgress still_reporter(double seconds) const;
    void final_event(ExportEvent event) const { channel_.send(std::move(event)); }

private:
    ExportEventChannel channel_;
};

/// Acquire load: everything the shell did before cancelling is seen.
bool is_cancelled(const CancelFlag& cancel);

} // namespace corvane::exporting
