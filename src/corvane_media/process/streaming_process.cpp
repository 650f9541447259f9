#include "corvane_media/process/streaming_process.hpp"

#include "corvane_base/file.hpp"
#include "corvane_media/process/child_process.hpp"

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace corvane::media {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto poll_interval = 5ms;
constexpr auto full_channel_wait = 2ms;
constexpr std::size_t drain_chunk = 8192;
constexpr std::size_t drain_initial_capacity = 65536;
constexpr std::size_t largest_write = 0x7fffffff;
/// The most an unprivileged process may ask for by default. A frame of video is megabytes; with the usual 64 KiB a
/// pipe carries it in a hundred turns between the two processes.
constexpr int input_pipe_bytes = 1 << 20;

media_errors::Io io_error(std::error_code error) { return {error}; }

/// The one buffer that may wait for the stdin writer; an empty buffer with `end` marks the end of the input.
struct InputSlot {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Bytes> pending;
    bool end_of_input = false;
    bool sender_closed = false;
    bool receiver_gone = false;
};

enum class Enqueued : std::uint8_t { Queued, Full, Disconnected };

struct ThreadOutcome {
    std::optional<std::error_code> error;
    bool crashed = false;
};

struct DrainOutcome {
    Bytes bytes;
    bool truncated = false;
    std::optional<std::error_code> error;
    bool crashed = false;
};

void name_thread(std::thread& thread, const char* name) { pthread_setname_np(thread.native_handle(), name); }

std::pair<File, File> make_pipe() {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) return {};
    return {File(ends[0]), File(ends[1])};
}

IoResult<> write_whole(const File& file, ByteSpan bytes) {
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), largest_write);
        const ssize_t count = ::write(file.descriptor(), bytes.data(), piece);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return fail(last_os_error());
        if (count == 0) return fail(std::make_error_code(std::errc::io_error));
        bytes = bytes.subspan(std::size_t(count));
    }
    return {};
}

} // namespace

struct StreamingProcess::State {
    std::string program;
    ChildProcess child;
    std::shared_ptr<InputSlot> slot = std::make_shared<InputSlot>();
    std::chrono::nanoseconds timeout{};
    Clock::time_point started = Clock::now();
    std::uint64_t max_output_bytes = 0;

    std::thread writer;
    std::shared_ptr<ThreadOutcome> writer_outcome = std::make_shared<ThreadOutcome>();
    std::shared_ptr<std::atomic<bool>> writer_running = std::make_shared<std::atomic<bool>>(true);
    std::thread drain;
    std::shared_ptr<DrainOutcome> drain_outcome = std::make_shared<DrainOutcome>();
    bool finished = false;

    explicit State(ChildProcess spawned) : child(std::move(spawned)) {}

    ~State() {
        if (!finished) (void)terminate();
        close_sender();
        if (writer.joinable()) writer.detach();
        if (drain.joinable()) drain.detach();
    }

    void close_sender() {
        const std::lock_guard lock(slot->mutex);
        slot->sender_closed = true;
        slot->changed.notify_all();
    }

    bool sender_closed() {
        const std::lock_guard lock(slot->mutex);
        return slot->sender_closed;
    }

    Enqueued try_enqueue(std::optional<Bytes>& message) {
        const std::lock_guard lock(slot->mutex);
        if (slot->receiver_gone) return Enqueued::Disconnected;
        if (slot->pending || slot->end_of_input) return Enqueued::Full;
        if (message) {
            slot->pending = std::move(message);
        } else {
            slot->end_of_input = true;
        }
        slot->changed.notify_all();
        return Enqueued::Queued;
    }

    bool timed_out() const { return Clock::now() - started >= timeout; }

    Result<void, MediaError> terminate() {
        close_sender();
        auto killed = child.kill_and_wait();
        if (writer.joinable()) writer.join();
        std::optional<MediaError> drain_error;
        if (drain.joinable()) {
            drain.join();
            if (drain_outcome->error) drain_error = io_error(*drain_outcome->error);
        }
        finished = true;
        if (!killed) return killed;
        if (drain_error) return fail(*drain_error);
        return {};
    }

    Result<void, MediaError> give_up(MediaError reason) {
        CORVANE_TRY(terminate());
        return fail(std::move(reason));
    }

    Result<void, MediaError> health_check(const CancelFlag& cancel) {
        if (cancel.is_cancelled()) return give_up(media_errors::Cancelled{});
        if (timed_out()) return give_up(media_errors::TimedOut{program});
        if (CORVANE_TRY(child.try_wait()))
            return fail(media_errors::InvalidOutput{"streaming process exited before stdin was closed"});
        return {};
    }

    Result<void, MediaError> join_writer() {
        if (!writer.joinable()) return fail(media_errors::InvalidOutput{"stdin writer already consumed"});
        writer.join();
        if (writer_outcome->crashed) return fail(media_errors::InvalidOutput{"stdin writer thread panicked"});
        if (writer_outcome->error) return fail(io_error(*writer_outcome->error));
        return {};
    }

    Result<void, MediaError> hand_over(std::optional<Bytes> message, const CancelFlag& cancel) {
        const bool is_buffer = message.has_value();
        while (true) {
            CORVANE_TRY(health_check(cancel));
            if (sender_closed()) return fail(media_errors::InvalidRequest{"streaming process stdin is already closed"});
            switch (try_enqueue(message)) {
            case Enqueued::Queued:
                if (is_buffer) return health_check(cancel);
                return {};
            case Enqueued::Full: std::this_thread::sleep_for(full_channel_wait); break;
            case Enqueued::Disconnected:
                close_sender();
                CORVANE_TRY(join_writer());
                return fail(media_errors::InvalidOutput{"streaming process stdin writer stopped unexpectedly"});
            }
        }
    }
};

StreamingProcess::StreamingProcess(std::unique_ptr<State> state) : state_(std::move(state)) {}
StreamingProcess::StreamingProcess(StreamingProcess&&) noexcept = default;
StreamingProcess& StreamingProcess::operator=(StreamingProcess&&) noexcept = default;
StreamingProcess::~StreamingProcess() = default;

Result<StreamingProcess, MediaError> spawn_streaming_process(const ToolRequest& request, const CancelFlag& cancel) {
    if (cancel.is_cancelled()) return fail(media_errors::Cancelled{});
    auto [input_read, input_write] = make_pipe();
    if (!input_read.is_open()) return fail(media_errors::InvalidOutput{"streaming process has no stdin pipe"});
    // A smaller pipe works as well, only slower, so a refusal is no failure.
    (void)::fcntl(input_write.descriptor(), F_SETPIPE_SZ, input_pipe_bytes);
    auto [error_read, error_write] = make_pipe();
    if (!error_read.is_open()) return fail(media_errors::InvalidOutput{"streaming process has no stderr pipe"});
    ChildProcess child =
        CORVANE_TRY(ChildProcess::spawn(request, {input_read.descriptor(), -1, error_write.descriptor()}));
    input_read.close();
    error_write.close();

    auto state = std::make_unique<StreamingProcess::State>(std::move(child));
    state->program = program_text(request.program);
    state->timeout = request.timeout;
    state->max_output_bytes = request.max_output_bytes;
    try {
        state->drain = std::thread(
            [pipe = std::move(error_read), limit = request.max_output_bytes, outcome = state->drain_outcome] {
                try {
                    outcome->bytes.reserve(std::min<std::uint64_t>(limit, drain_initial_capacity));
                    std::uint8_t chunk[drain_chunk];
                    while (true) {
                        auto count = pipe.read_some(chunk);
                        if (!count) {
                            outcome->error = count.error();
                            return;
                        }
                        if (*count == 0) return;
                        const std::uint64_t room = limit - std::min<std::uint64_t>(limit, outcome->bytes.size());
                        const std::size_t kept = std::min<std::uint64_t>(room, *count);
                        outcome->bytes.insert(outcome->bytes.end(), chunk, chunk + kept);
                        if (kept < *count) outcome->truncated = true;
                    }
                } catch (...) {
                    outcome->crashed = true;
                }
            });
        name_thread(state->drain, "corvane-process-stderr");
    } catch (const std::system_error& error) {
        return fail(io_error(error.code()));
    }
    try {
        state->writer = std::thread([pipe = std::move(input_write), slot = state->slot, outcome = state->writer_outcome,
                                     running = state->writer_running]() mutable {
            try {
                while (true) {
                    std::unique_lock lock(slot->mutex);
                    slot->changed.wait(lock,
                                       [&] { return slot->pending || slot->end_of_input || slot->sender_closed; });
                    if (!slot->pending) break;
                    Bytes buffer = std::move(*slot->pending);
                    lock.unlock();
                    if (auto written = write_whole(pipe, buffer); !written) {
                        outcome->error = written.error();
                        break;
                    }
                    // Only now is the slot free: one buffer waits while another is written.
                    lock.lock();
                    slot->pending.reset();
                    slot->changed.notify_all();
                }
            } catch (...) {
                outcome->crashed = true;
            }
            pipe.close();
            const std::lock_guard lock(slot->mutex);
            slot->receiver_gone = true;
            running->store(false);
            slot->changed.notify_all();
        });
        name_thread(state->writer, "corvane-process-stdin");
    } catch (const std::system_error& error) {
        state->child.kill_and_reap();
        state->drain.join();
        state->finished = true;
        return fail(io_error(error.code()));
    }
    state->started = Clock::now();
    return StreamingProcess(std::move(state));
}

Result<void, MediaError> StreamingProcess::write_input(ByteSpan bytes, const CancelFlag& cancel) {
    return write_input(Bytes(bytes.begin(), bytes.end()), cancel);
}

Result<void, MediaError> StreamingProcess::write_input(Bytes&& bytes, const CancelFlag& cancel) {
    if (!state_ || state_->finished)
        return fail(media_errors::InvalidRequest{"streaming process stdin is already closed"});
    state_->started = Clock::now();
    return state_->hand_over(std::move(bytes), cancel);
}

Result<ProcessOutput, MediaError> StreamingProcess::finish(const CancelFlag& cancel) && {
    const std::unique_ptr<State> state = std::move(state_);
    if (!state || state->finished)
        return fail(media_errors::InvalidRequest{"streaming process stdin is already closed"});
    state->started = Clock::now();
    // A program that has ended already, say one that failed on its input, still has its status and its standard
    // error to give; the input it did not read no longer matters.
    const bool ended = CORVANE_TRY(state->child.try_wait());
    if (!ended) CORVANE_TRY(state->hand_over(std::nullopt, cancel));
    state->close_sender();
    while (state->writer_running->load()) {
        if (cancel.is_cancelled()) return fail(state->give_up(media_errors::Cancelled{}).error());
        if (state->timed_out()) return fail(state->give_up(media_errors::TimedOut{state->program}).error());
        std::this_thread::sleep_for(poll_interval);
    }
    if (ended) {
        if (state->writer.joinable()) state->writer.join();
    } else {
        CORVANE_TRY(state->join_writer());
    }
    while (!CORVANE_TRY(state->child.try_wait())) {
        if (cancel.is_cancelled()) return fail(state->give_up(media_errors::Cancelled{}).error());
        if (state->timed_out()) return fail(state->give_up(media_errors::TimedOut{state->program}).error());
        std::this_thread::sleep_for(poll_interval);
    }
    if (!state->drain.joinable()) return fail(media_errors::InvalidOutput{"stderr drain already consumed"});
    state->drain.join();
    state->finished = true;
    const DrainOutcome& drained = *state->drain_outcome;
    if (drained.crashed) return fail(media_errors::InvalidOutput{"stderr drain thread panicked"});
    if (drained.error) return fail(io_error(*drained.error));
    if (drained.truncated) return fail(media_errors::LimitExceeded{"process output", state->max_output_bytes});
    return ProcessOutput{{}, drained.bytes, state->child.exit_code()};
}

Result<void, MediaError> StreamingProcess::terminate() && {
    const std::unique_ptr<State> state = std::move(state_);
    if (!state || state->finished) return {};
    return state->terminate();
}

} // namespace corvane::media
