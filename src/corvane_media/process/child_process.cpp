#include "corvane_media/process/child_process.hpp"

#include "corvane_base/file.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <tuple>
#include <utility>

extern char** environ;

namespace corvane::media {
namespace {

media_errors::Io io_error(int code) { return {std::error_code(code, std::generic_category())}; }

/// posix_spawn's own objects, destroyed on every path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

int join_stream(posix_spawn_file_actions_t& actions, int descriptor, int target, int null_flags) {
    if (descriptor < 0) return posix_spawn_file_actions_addopen(&actions, target, "/dev/null", null_flags, 0);
    return posix_spawn_file_actions_adddup2(&actions, descriptor, target);
}

} // namespace

void ignore_broken_pipes() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

Result<ChildProcess, MediaError> ChildProcess::spawn(const ToolRequest& request, ChildStreams streams) {
    ignore_broken_pipes();
    SpawnSetup setup;
    for (const auto& [descriptor, target, flags] :
         {std::tuple{streams.input, 0, O_RDONLY}, {streams.output, 1, O_WRONLY}, {streams.error, 2, O_WRONLY}}) {
        if (const int code = join_stream(setup.actions, descriptor, target, flags)) return fail(io_error(code));
    }
    // The program starts with the default action for a broken pipe, whatever this process chose for itself.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setsigmask(&setup.attributes, &unblocked);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const std::string program = request.program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : request.args) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t id = -1;
    // A bare name is looked for on the search path; a path is taken as it is.
    const bool searched = program.find('/') == std::string::npos;
    const int code = searched
                         ? posix_spawnp(&id, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ)
                         : posix_spawn(&id, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (code == ENOENT) return fail(media_errors::ToolUnavailable{program_text(request.program)});
    if (code != 0) return fail(io_error(code));
    return ChildProcess(id);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : id_(std::exchange(other.id_, -1)), ended_(other.ended_), wait_status_(other.wait_status_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        kill_and_reap();
        id_ = std::exchange(other.id_, -1);
        ended_ = other.ended_;
        wait_status_ = other.wait_status_;
    }
    return *this;
}

ChildProcess::~ChildProcess() { kill_and_reap(); }

void ChildProcess::record(int wait_status) {
    ended_ = true;
    wait_status_ = wait_status;
}

Result<bool, MediaError> ChildProcess::try_wait() {
    if (ended_ || id_ < 0) return true;
    int status = 0;
    const pid_t waited = waitpid(id_, &status, WNOHANG);
    if (waited < 0) return fail(io_error(errno));
    if (waited == 0) return false;
    record(status);
    return true;
}

void ChildProcess::kill_and_reap() { (void)kill_and_wait(); }

Result<void, MediaError> ChildProcess::kill_and_wait() {
    if (ended_ || id_ < 0) return {};
    std::optional<int> failure;
    if (::kill(id_, SIGKILL) != 0) failure = errno;
    int status = 0;
    pid_t waited = -1;
    do {
        waited = waitpid(id_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited == id_) {
        record(status);
    } else {
        // Nothing is left to wait for (or it cannot be waited for); it is not ours to kill again.
        ended_ = true;
        wait_status_ = SIGKILL;
        if (!failure) failure = errno;
    }
    if (failure) return fail(io_error(*failure));
    return {};
}

std::optional<std::int32_t> ChildProcess::exit_code() const {
    if (!ended_ || !WIFEXITED(wait_status_)) return std::nullopt;
    return WEXITSTATUS(wait_status_);
}

} // namespace corvane::media
