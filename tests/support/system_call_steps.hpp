#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {

/// Runs `act` in a child process that stops before and after each of its system calls, and calls `look` with the
/// child's id at every stop while the child waits: `look` sees each state a kill could leave behind. True when `act`
/// returned true; none where this system lets no process trace another.
inline std::optional<bool> at_every_system_call(const std::function<bool()>& act,
                                                const std::function<void(pid_t)>& look) {
    constexpr int untraceable = 77;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(untraceable);
        ::raise(SIGSTOP);
        _exit(act() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    if (WIFEXITED(status) && WEXITSTATUS(status) == untraceable) return std::nullopt;
    if (!WIFSTOPPED(status)) return false;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int signal = 0;
    while (::ptrace(PTRACE_SYSCALL, child, nullptr, signal) == 0 && ::waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status)) return WEXITSTATUS(status) == 0;
        if (WIFSIGNALED(status)) return false;
        const bool at_system_call = WSTOPSIG(status) == (SIGTRAP | 0x80);
        signal = at_system_call ? 0 : WSTOPSIG(status);
        if (at_system_call) look(child);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return false;
}

inline std::optional<bool> at_every_system_call(const std::function<bool()>& act, const std::function<void()>& look) {
    return at_every_system_call(act, [&](pid_t) { look(); });
}

} // namespace corvane::test
