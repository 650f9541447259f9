#pragma once

#include "corvane_base/result.hpp"
#include "corvane_window/event.hpp"

#include <chrono>
#include <functional>
#include <memory>

namespace corvane::window {

class EventQueue;

/// Wakes the loop with a `Posted` event from any thread. Harmless once the loop is gone.
class EventPoster {
public:
    explicit EventPoster(std::shared_ptr<EventQueue> queue) : queue_(std::move(queue)) {}
    void post(Posted event = {}) const;

private:
    std::shared_ptr<EventQueue> queue_;
};

/// The connection to the display. One at a time, on the main thread, and it outlives its window.
class EventLoop {
public:
    /// Fails when there is no display.
    static Result<std::unique_ptr<EventLoop>> create(std::string_view application_name);
    ~EventLoop();

    /// Delivers events until `exit`. The handler is never re-entered: what arrives while it is showing a dialog
    /// waits until it has returned.
    void run(const std::function<void(const Event&)>& handler);
    /// Ends `run` when the handler returns; events not yet delivered are kept.
    void exit();
    /// The loop takes another turn by `deadline` at the latest. Replaces the previous deadline.
    void wake_at(std::chrono::steady_clock::time_point deadline);
    EventPoster poster() const;

private:
    friend class Window;
    struct State;

    explicit EventLoop(std::string_view application_name);
    const std::shared_ptr<EventQueue>& queue() const;

    std::unique_ptr<State> state_;
};

} // namespace corvane::window
