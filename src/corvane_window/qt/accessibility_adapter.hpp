#pragma once

#include "corvane_window/accessible_tree.hpp"
#include "corvane_window/qt/event_queue.hpp"

#include <QAccessible>
#include <QWindow>

#include <unordered_map>

namespace corvane::window {

class AccessibleWidget;

/// Shows a window's `AccessibleTree` to Qt, which carries it to screen readers over AT-SPI, and queues their requests.
/// A node keeps one Qt object for as long as its id stays in the tree.
class AccessibilityAdapter {
public:
    AccessibilityAdapter(QWindow& window, EventQueue& queue);
    AccessibilityAdapter(const AccessibilityAdapter&) = delete;
    AccessibilityAdapter& operator=(const AccessibilityAdapter&) = delete;
    ~AccessibilityAdapter();

    bool is_active() const;
    void update(AccessibleTree tree);
    /// Tells screen readers that the window gained or lost the keyboard.
    void announce_activation();

    /// The root's object, or null before the first tree. The first call, a client's, asks the program for one.
    AccessibleWidget* root_for_client();
    AccessibleWidget* focused() const;
    QWindow& window() const { return window_; }
    void request(AccessibilityRequest request) const;

private:
    using Widgets = std::unordered_map<std::uint64_t, AccessibleWidget*>;

    AccessibleWidget* find(std::uint64_t id) const;
    void announce_focus() const;

    QWindow& window_;
    EventQueue& queue_;
    /// Owned by Qt's registry of accessible objects.
    Widgets widgets_;
    std::uint64_t root_ = 0;
    std::uint64_t focus_ = 0;
    bool has_client_ = false;
};

} // namespace corvane::window
