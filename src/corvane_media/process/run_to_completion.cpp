#include "corvane_media/process/run_to_completion.hpp"

#include "corvane_media/process/child_process.hpp"
#include "corvane_media/process/output_file.hpp"

#include <thread>

namespace corvane::media {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto poll_interval = 5ms;

media_errors::Io io_error(std::error_code error) { return {error}; }

std::uint64_t saturating_sum(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

} // namespace

Result<ProcessOutput, MediaError> run_process_to_completion(const ToolRequest& request, const CancelFlag& cancel) {
    if (cancel.is_cancelled()) return fail(media_errors::Cancelled{});
    const File out = CORVANE_TRY(map_error(anonymous_output_file(), io_error));
    const File err = CORVANE_TRY(map_error(anonymous_output_file(), io_error));
    ChildProcess child = CORVANE_TRY(ChildProcess::spawn(request, {-1, out.descriptor(), err.descriptor()}));
    const auto start = Clock::now();
    if (cancel.is_cancelled()) return fail(media_errors::Cancelled{});
    // Whatever ends the wait early, the child goes with `child`: killed and reaped.
    while (!child.has_ended()) {
        const auto elapsed = std::max(Clock::now() - start, Clock::duration::zero());
        if (elapsed >= request.timeout) return fail(media_errors::TimedOut{program_text(request.program)});
        const std::uint64_t written = saturating_sum(CORVANE_TRY(map_error(size_of(out), io_error)),
                                                     CORVANE_TRY(map_error(size_of(err), io_error)));
        if (written > request.max_output_bytes)
            return fail(media_errors::LimitExceeded{"process output", request.max_output_bytes});
        if (CORVANE_TRY(child.try_wait())) break;
        std::this_thread::sleep_for(poll_interval);
        if (cancel.is_cancelled()) return fail(media_errors::Cancelled{});
    }
    ProcessOutput output;
    output.stdout_bytes = CORVANE_TRY(read_output_file(out, request.max_output_bytes));
    output.stderr_bytes = CORVANE_TRY(read_output_file(err, request.max_output_bytes));
    output.status = child.exit_code();
    return output;
}

} // namespace corvane::media
