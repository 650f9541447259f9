#include "corvane_window/qt/event_queue.hpp"

#include <QAbstractEventDispatcher>

#include <utility>

namespace corvane::window {

void EventQueue::set_dispatcher(QAbstractEventDispatcher* dispatcher) {
    const std::scoped_lock lock(mutex_);
    dispatcher_ = dispatcher;
}

void EventQueue::push(Event event) {
    const std::scoped_lock lock(mutex_);
    if (!dispatcher_) return;
    events_.push_back(std::move(event));
    dispatcher_->wakeUp();
}

std::optional<Event> EventQueue::pop() {
    const std::scoped_lock lock(mutex_);
    if (events_.empty()) return std::nullopt;
    Event event = std::move(events_.front());
    events_.pop_front();
    return event;
}

std::size_t EventQueue::size() const {
    const std::scoped_lock lock(mutex_);
    return events_.size();
}

void EventQueue::request_redraw() {
    const std::scoped_lock lock(mutex_);
    redraw_requested_ = true;
}

bool EventQueue::take_redraw_request() {
    const std::scoped_lock lock(mutex_);
    return std::exchange(redraw_requested_, false);
}

bool EventQueue::has_work() const {
    const std::scoped_lock lock(mutex_);
    return redraw_requested_ || !events_.empty();
}

} // namespace corvane::window
