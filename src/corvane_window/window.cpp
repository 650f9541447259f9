#include "corvane_window/window.hpp"

#include "corvane_window/qt/qt_window.hpp"
#include "corvane_window/qt/strings.hpp"

#include <QGuiApplication>
#include <QScreen>

namespace corvane::window {
namespace {

QSize to_size(gpu::Extent size) { return {static_cast<int>(size.width), static_cast<int>(size.height)}; }

Qt::CursorShape shape_of(Cursor cursor) {
    switch (cursor) {
    case Cursor::Arrow: return Qt::ArrowCursor;
    case Cursor::ResizeHorizontal: return Qt::SizeHorCursor;
    case Cursor::ResizeVertical: return Qt::SizeVerCursor;
    case Cursor::ResizeNwse: return Qt::SizeFDiagCursor;
    case Cursor::ResizeNesw: return Qt::SizeBDiagCursor;
    case Cursor::Crosshair: return Qt::CrossCursor;
    }
    std::unreachable();
}

} // namespace

Window::Window(EventLoop& loop, const WindowOptions& options) : window_(std::make_unique<QtWindow>(loop.queue())) {
    const QRect screen = window_->screen()->availableGeometry();
    const QSize minimum = to_size(options.minimum_size);
    QRect content({}, to_size(options.size).boundedTo(screen.size()).expandedTo(minimum));
    content.moveCenter(screen.center());

    set_title(options.title);
    window_->setMinimumSize(minimum);
    window_->setGeometry(content);
    window_->create();
}

Window::~Window() = default;

bool Window::created() const { return window_->handle() != nullptr; }

void Window::show() {
    window_->show();
    window_->requestActivate();
}

gpu::NativeWindow Window::native() const {
    return {.xcb_connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(),
            .xcb_window = static_cast<std::uint32_t>(window_->winId())};
}

gpu::Extent Window::physical_size() const { return window_->physical_size(); }

double Window::scale_factor() const { return window_->devicePixelRatio(); }

void Window::request_redraw() { window_->queue().request_redraw(); }

void Window::set_title(std::string_view title) {
    if (const QString text = to_qt(title); text != window_->title()) window_->setTitle(text);
}

void Window::set_cursor(Cursor cursor) {
    if (window_->cursor().shape() != shape_of(cursor)) window_->setCursor(shape_of(cursor));
}

Result<> Window::start_drag() {
    if (!window_->startSystemMove()) return fail("the window manager cannot move the window");
    window_->input().release_buttons();
    return {};
}

void Window::set_ime_allowed(bool allowed) { window_->set_ime_allowed(allowed); }

void Window::set_ime_area(const Rect& area) { window_->set_ime_area({area.x0, area.y0, area.width(), area.height()}); }

void Window::set_painter_behind_dialogs(std::function<void(bool picture_lost)> paint) {
    window_->set_painter_behind_dialogs(std::move(paint));
}

bool Window::accessibility_is_active() const { return window_->accessibility().is_active(); }

void Window::update_accessibility(AccessibleTree tree) { window_->accessibility().update(std::move(tree)); }

} // namespace corvane::window
