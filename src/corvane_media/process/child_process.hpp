#pragma once

#include "corvane_base/result.hpp"
#include "corvane_media/media_error.hpp"
#include "corvane_media/process/tool_request.hpp"

#include <sys/types.h>

namespace corvane::media {

/// What a child's standard streams are joined to; -1 is the null device.
struct ChildStreams {
    int input = -1;
    int output = -1;
    int error = -1;
};

/// A spawned program. One that is still running when its owner goes is killed and reaped, so that no path,
/// a failed poll included, leaves a process behind.
class ChildProcess {
public:
    /// A program that does not exist is `ToolUnavailable`; any other failure `Io`.
    static Result<ChildProcess, MediaError> spawn(const ToolRequest& request, ChildStreams streams);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ~ChildProcess();

    pid_t id() const { return id_; }
    bool has_ended() const { return ended_; }
    /// None while it runs. An error of the wait itself is `Io`.
    Result<bool, MediaError> try_wait();
    /// Sends SIGKILL unless it ended, and waits for it. Errors are ignored: the caller gives up on it anyway.
    void kill_and_reap();
    /// Sends SIGKILL unless it ended, then waits; errors of either are `Io`.
    Result<void, MediaError> kill_and_wait();
    /// The exit code of a program that exited; none for one that a signal ended.
    std::optional<std::int32_t> exit_code() const;

private:
    explicit ChildProcess(pid_t id) : id_(id) {}
    void record(int wait_status);

    pid_t id_ = -1;
    bool ended_ = false;
    int wait_status_ = 0;
};

/// Writes to a pipe whose reader has gone return an error instead of ending the program.
void ignore_broken_pipes();

} // namespace corvane::media
