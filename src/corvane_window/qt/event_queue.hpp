#pragma once

#include "corvane_window/event.hpp"

#include <deque>
#include <mutex>

class QAbstractEventDispatcher;

namespace corvane::window {

/// Stands between Qt and the program. Qt's callbacks only add to it and the loop empties it outside them, which is
/// why the nested loops of dialogs cannot start a frame. Safe on any thread.
class EventQueue {
public:
    /// What to wake when something is added; null once the loop is gone.
    void set_dispatcher(QAbstractEventDispatcher* dispatcher);

    void push(Event event);
    std::optional<Event> pop();
    std::size_t size() const;

    void request_redraw();
    bool take_redraw_request();
    bool has_work() const;

private:
    mutable std::mutex mutex_;
    QAbstractEventDispatcher* dispatcher_ = nullptr;
    std::deque<Event> events_;
    bool redraw_requested_ = false;
};

} // namespace corvane::window
