#include "corvane_window/qt/qt_window.hpp"

#include "corvane_base/numeric.hpp"

#include <QGuiApplication>
#include <QInputMethod>

namespace corvane::window {

QtWindow::QtWindow(std::shared_ptr<EventQueue> queue)
    : queue_(std::move(queue)), input_(*this, *queue_), accessibility_(*this, *queue_),
      reported_scale_factor_(devicePixelRatio()) {
    setSurfaceType(VulkanSurface);
    connect(this, &QWindow::screenChanged, this, [this] { report_geometry(); });
}

// Closing sends events, which must still find our members.
QtWindow::~QtWindow() { destroy(); }

gpu::Extent QtWindow::physical_size() const {
    return {round_to<std::uint32_t>(width() * devicePixelRatio()),
            round_to<std::uint32_t>(height() * devicePixelRatio())};
}

void QtWindow::set_ime_allowed(bool allowed) {
    if (allowed == ime_allowed_) return;
    if (!allowed) QGuiApplication::inputMethod()->reset();
    ime_allowed_ = allowed;
    QGuiApplication::inputMethod()->update(Qt::ImQueryAll);
    queue_->push(ImeEnabled{allowed});
}

void QtWindow::set_ime_area(const QRectF& area) {
    if (std::exchange(ime_area_, area) != area) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

QAccessibleInterface* QtWindow::accessibleRoot() const {
    return QAccessible::queryAccessibleInterface(const_cast<QtWindow*>(this));
}

bool QtWindow::event(QEvent* event) {
    if (input_.translate(*event)) return true;
    switch (event->type()) {
    case QEvent::Close:
        event->ignore();
        queue_->push(CloseRequested{});
        return true;
    case QEvent::InputMethodQuery: answer(static_cast<QInputMethodQueryEvent&>(*event)); return true;
    case QEvent::Resize: report_geometry(); break;
    case QEvent::Expose:
        if (!isExposed()) break;
        report_geometry();
        queue_->push(Exposed{});
        queue_->request_redraw();
        break;
    case QEvent::FocusIn:
        queue_->push(FocusChanged{true});
        accessibility_.announce_activation();
        break;
    case QEvent::FocusOut:
        input_.release_modifiers();
        queue_->push(FocusChanged{false});
        accessibility_.announce_activation();
        break;
    case QEvent::WindowBlocked: input_.release_buttons(); break;
    default: break;
    }
    return QWindow::event(event);
}

void QtWindow::report_geometry() {
    const double scale_factor = devicePixelRatio();
    if (std::exchange(reported_scale_factor_, scale_factor) != scale_factor)
        queue_->push(ScaleFactorChanged{scale_factor});
    const gpu::Extent size = physical_size();
    if (std::exchange(reported_size_, size) != size) queue_->push(Resized{size});
}

void QtWindow::answer(QInputMethodQueryEvent& query) const {
    query.setValue(Qt::ImEnabled, ime_allowed_);
    query.setValue(Qt::ImHints, static_cast<int>(Qt::ImhNone));
    query.setValue(Qt::ImCursorRectangle, ime_area_);
    query.accept();
}

} // namespace corvane::window
