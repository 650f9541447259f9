#include "corvane_window/qt/input_translator.hpp"

#include "corvane_window/qt/keyboard.hpp"
#include "corvane_window/qt/strings.hpp"

#include <QMimeData>
#include <QUrl>

#include <bit>

namespace corvane::window {
namespace {

Button translate_button(Qt::MouseButton button) {
    if (button == Qt::RightButton) return Button::Right;
    if (button == Qt::MiddleButton) return Button::Middle;
    // Qt gives each button a bit, and all the others are in our order.
    return static_cast<Button>(std::bit_width(static_cast<unsigned>(button)));
}

Vec2 to_vector(QPointF point) { return {point.x(), point.y()}; }

std::vector<std::filesystem::path> local_files(const QMimeData& data) {
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) paths.push_back(path_from_qt(url.toLocalFile()));
    }
    return paths;
}

} // namespace

bool InputTranslator::translate(QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: key(static_cast<QKeyEvent&>(event)); break;
    case QEvent::InputMethod: compose(static_cast<QInputMethodEvent&>(event)); break;
    case QEvent::Enter:
    case QEvent::MouseMove: follow_pointer(static_cast<QSinglePointEvent&>(event)); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: button(static_cast<QMouseEvent&>(event)); break;
    case QEvent::Wheel: wheel(static_cast<QWheelEvent&>(event)); break;
    case QEvent::NativeGesture: gesture(static_cast<QNativeGestureEvent&>(event)); break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: drag(static_cast<QDropEvent&>(event)); break;
    case QEvent::Leave:
        pointer_.reset();
        queue_.push(PointerLeft{});
        break;
    default: return false;
    }
    return true;
}

void InputTranslator::release_buttons() {
    for (const Button held : std::exchange(held_buttons_, {})) queue_.push(ButtonInput{held, false});
}

void InputTranslator::release_modifiers() { set_modifiers({}); }

void InputTranslator::key(const QKeyEvent& event) {
    // X11 repeats a held key as pairs of release and press.
    if (event.isAutoRepeat() && event.type() == QEvent::KeyRelease) return;
    set_modifiers(translate_modifiers(event.modifiers()));
    queue_.push(translate_key(event));
}

void InputTranslator::compose(const QInputMethodEvent& event) {
    if (!event.commitString().isEmpty()) {
        queue_.push(ImePreedit{});
        queue_.push(ImeCommit{event.commitString().toStdString()});
        if (event.preeditString().isEmpty()) return;
    }
    queue_.push(translate_preedit(event));
}

void InputTranslator::button(const QMouseEvent& event) {
    follow_pointer(event);
    const Button changed = translate_button(event.button());
    // A window manager that takes over a drag keeps its release, so a press can find its button still held.
    if (std::erase(held_buttons_, changed) > 0) queue_.push(ButtonInput{changed, false});
    if (event.type() == QEvent::MouseButtonRelease) return;
    held_buttons_.push_back(changed);
    queue_.push(ButtonInput{changed, true});
}

void InputTranslator::wheel(const QWheelEvent& event) {
    follow_pointer(event);
    // Qt swaps the axes while Alt is held, and reports pixels for some notched wheels too.
    const auto as_turned = [&](QPoint delta) { return to_vector(modifiers_.alt ? delta.transposed() : delta); };
    if (event.deviceType() == QInputDevice::DeviceType::TouchPad && !event.pixelDelta().isNull()) {
        queue_.push(WheelPixels{as_turned(event.pixelDelta())});
    } else if (!event.angleDelta().isNull()) {
        queue_.push(WheelLines{as_turned(event.angleDelta()) / QWheelEvent::DefaultDeltasPerStep});
    }
}

void InputTranslator::gesture(const QNativeGestureEvent& event) {
    if (event.gestureType() == Qt::ZoomNativeGesture && event.value() > -1)
        queue_.push(Pinch{std::log1p(event.value())});
}

void InputTranslator::drag(QDropEvent& event) {
    const auto paths = local_files(*event.mimeData());
    if (paths.empty()) return event.ignore();
    // Never a move, after which the source would delete its files.
    event.setDropAction(Qt::CopyAction);
    event.accept();
    if (event.type() != QEvent::Drop) return;
    for (const auto& path : paths) queue_.push(FileDropped{path});
}

void InputTranslator::follow_pointer(const QSinglePointEvent& event) {
    // Qt leaves the modifiers of an enter event empty.
    if (event.type() != QEvent::Enter) set_modifiers(translate_modifiers(event.modifiers()));
    const Point position = to_vector(event.position()) * window_.devicePixelRatio();
    if (std::exchange(pointer_, position) != position) queue_.push(PointerMoved{position});
}

void InputTranslator::set_modifiers(Modifiers modifiers) {
    if (std::exchange(modifiers_, modifiers) != modifiers) queue_.push(ModifiersChanged{modifiers});
}

} // namespace corvane::window
