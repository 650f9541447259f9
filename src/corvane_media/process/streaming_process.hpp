#pragma once

#include "corvane_media/process/tool_request.hpp"

#include <memory>

namespace corvane::media {

/// A program fed a long stream on its standard input, such as an encoder given frames. Its standard output goes
/// to the null device; its standard error is kept up to the request's limit. The time-out bounds each call.
/// A handle dropped without `finish` or `terminate` kills the program.
class StreamingProcess {
public:
    StreamingProcess(StreamingProcess&&) noexcept;
    StreamingProcess& operator=(StreamingProcess&&) noexcept;
    ~StreamingProcess();

    /// Returns once the program's input has taken the bytes or holds them queued behind one other buffer.
    Result<void, MediaError> write_input(ByteSpan bytes, const CancelFlag& cancel);
    /// As above, handing over the buffer itself rather than a copy.
    Result<void, MediaError> write_input(Bytes&& bytes, const CancelFlag& cancel);
    /// Closes the input and waits for the program to end.
    Result<ProcessOutput, MediaError> finish(const CancelFlag& cancel) &&;
    /// Kills the program and waits for it.
    Result<void, MediaError> terminate() &&;

    struct State;

private:
    friend Result<StreamingProcess, MediaError> spawn_streaming_process(const ToolRequest&, const CancelFlag&);
    explicit StreamingProcess(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

Result<StreamingProcess, MediaError> spawn_streaming_process(const ToolRequest& request, const CancelFlag& cancel);

} // namespace corvane::media
