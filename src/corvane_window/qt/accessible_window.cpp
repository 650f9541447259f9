#include "corvane_window/qt/accessible_window.hpp"

#include "corvane_window/qt/accessible_widget.hpp"
#include "corvane_window/qt/qt_window.hpp"
#include "corvane_window/qt/screen_pixels.hpp"

#include <QAccessibleObject>
#include <QCoreApplication>

namespace corvane::window {
namespace {

/// The frame around the tree: a child of the application, with the tree's root as its only child.
class AccessibleWindow : public QAccessibleObject {
public:
    explicit AccessibleWindow(QtWindow& window) : QAccessibleObject(&window), window_(window) {}

    QWindow* window() const override { return &window_; }
    QAccessible::Role role() const override { return QAccessible::Window; }
    QRect rect() const override { return screen_pixels(window_, QRectF(0, 0, window_.width(), window_.height())); }
    QString text(QAccessible::Text kind) const override { return kind == QAccessible::Name ? window_.title() : ""; }

    QAccessible::State state() const override {
        QAccessible::State state;
        state.active = window_.isActive();
        state.invisible = !window_.isVisible();
        state.sizeable = true;
        return state;
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
    int childCount() const override { return root() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? root() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override { return child && child == root() ? 0 : -1; }
    QAccessibleInterface* focusChild() const override { return window_.accessibility().focused(); }

private:
    QAccessibleInterface* root() const { return window_.accessibility().root_for_client(); }

    QtWindow& window_;
};

} // namespace

QAccessibleInterface* create_accessible_window(const QString&, QObject* object) {
    auto* window = dynamic_cast<QtWindow*>(object);
    return window ? new AccessibleWindow(*window) : nullptr;
}

} // namespace corvane::window
