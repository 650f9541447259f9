#pragma once

#include "corvane_window/qt/event_queue.hpp"

#include <QInputEvent>
#include <QWindow>

namespace corvane::window {

/// Turns a window's keyboard, pointer and drop events into ours.
class InputTranslator {
public:
    InputTranslator(const QWindow& window, EventQueue& queue) : window_(window), queue_(queue) {}

    /// False for an event that is not input.
    bool translate(QEvent& event);
    /// For when the releases will go to another window.
    void release_buttons();
    void release_modifiers();

private:
    void key(const QKeyEvent& event);
    void compose(const QInputMethodEvent& event);
    void button(const QMouseEvent& event);
    void wheel(const QWheelEvent& event);
    void gesture(const QNativeGestureEvent& event);
    void drag(QDropEvent& event);

    void follow_pointer(const QSinglePointEvent& event);
    void set_modifiers(Modifiers modifiers);

    const QWindow& window_;
    EventQueue& queue_;
    Modifiers modifiers_;
    std::optional<Point> pointer_;
    std::vector<Button> held_buttons_;
};

} // namespace corvane::window
