#pragma once

#include "corvane_window/qt/accessibility_adapter.hpp"
#include "corvane_window/qt/input_translator.hpp"

#include <functional>

namespace corvane::window {

/// The Qt side of a `Window`: it draws nothing and only queues what happens to it.
class QtWindow : public QWindow {
public:
    explicit QtWindow(std::shared_ptr<EventQueue> queue);
    ~QtWindow() override;

    EventQueue& queue() const { return *queue_; }
    InputTranslator& input() { return input_; }
    AccessibilityAdapter& accessibility() { return accessibility_; }
    gpu::Extent physical_size() const;

    void set_ime_allowed(bool allowed);
    void set_ime_area(const QRectF& area);
    /// Draws the window while a dialog holds the loop; empty when nothing does.
    const std::function<void(bool picture_lost)>& painter_behind_dialogs() const { return painter_behind_dialogs_; }
    void set_painter_behind_dialogs(std::function<void(bool picture_lost)> paint) {
        painter_behind_dialogs_ = std::move(paint);
    }

    QAccessibleInterface* accessibleRoot() const override;

private:
    bool event(QEvent* event) override;
    void report_geometry();
    void answer(QInputMethodQueryEvent& query) const;

    std::shared_ptr<EventQueue> queue_;
    InputTranslator input_;
    AccessibilityAdapter accessibility_;
    gpu::Extent reported_size_;
    double reported_scale_factor_;
    bool ime_allowed_ = false;
    QRectF ime_area_;
    std::function<void(bool picture_lost)> painter_behind_dialogs_;
};

} // namespace corvane::window
