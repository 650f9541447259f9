#pragma once

#include "corvane_media/process/tool_request.hpp"

namespace corvane::media {

/// Runs a program with no input until it ends, holding both of its output streams in full. It is killed and
/// reaped when the time-out passes, when its output passes the limit or when `cancel` is raised. Blocks the
/// calling thread; the status is not judged (see `tool_output_or_error`).
Result<ProcessOutput, MediaError> run_process_to_completion(const ToolRequest& request, const CancelFlag& cancel);

} // namespace corvane::media
