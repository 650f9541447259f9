#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_intent/document.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::editor {

enum class ExportState : std::uint8_t { Idle, Running, Finished, Failed, Cancelled };
inline constexpr auto export_state_words = word_table<ExportState>({
    {ExportState::Idle, "idle"},
    {ExportState::Running, "running"},
    {ExportState::Finished, "finished"},
    {ExportState::Failed, "failed"},
    {ExportState::Cancelled, "cancelled"},
});

/// The progress of the export job, as the scripts show it. The shell writes progress and completion itself.
struct ExportStatus {
    ExportState state = ExportState::Idle;
    std::string format; ///< The label of the requested format.
    std::string stage;
    std::uint64_t completed_frames = 0;
    std::uint64_t total_frames = 0;
    float current_frame_progress = 0;
    std::string destination;
    std::string diagnostic_code; ///< Of the last failure.
    std::string message;
    std::vector<std::string> warnings;
    bool operator==(const ExportStatus&) const = default;
};

} // namespace corvane::editor
