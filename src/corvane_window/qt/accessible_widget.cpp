#include "corvane_window/qt/accessible_widget.hpp"

#include "corvane_window/qt/screen_pixels.hpp"
#include "corvane_window/qt/strings.hpp"

#include <fmt/format.h>

#include <limits>

namespace corvane::window {
namespace {

using Actions = QAccessibleActionInterface;

struct NamedAction {
    AccessibleAction action;
    const QString& (*name)();
};

// Clients take the first action for the default one.
constexpr NamedAction named_actions[] = {
    {AccessibleAction::Click, Actions::pressAction},
    {AccessibleAction::Increment, Actions::increaseAction},
    {AccessibleAction::Decrement, Actions::decreaseAction},
    {AccessibleAction::Focus, Actions::setFocusAction},
};

std::string value_of(const AccessibleNode& node) {
    if (node.value) return *node.value;
    if (node.color) return fmt::format("#{:02X}", fmt::join(*node.color, ""));
    return {};
}

// AT-SPI reads static text from its name.
std::string name_of(const AccessibleNode& node) {
    return node.role == AccessibleRole::StaticText && node.label.empty() ? value_of(node) : node.label;
}

void announce(QAccessibleEvent&& event) { QAccessible::updateAccessibility(&event); }

} // namespace

AccessibleNode AccessibleWidget::reset(AccessibleNode node, AccessibleWidget* parent) {
    children_.clear();
    parent_ = parent;
    if (parent) parent->children_.append(this);
    return std::exchange(node_, std::move(node));
}

bool AccessibleWidget::has_news_since(const AccessibleNode* before) const {
    // A node that keeps its id may become a notification, as a line of a panel that becomes the line telling the
    // outcome, or tell a new occasion in the words of the last.
    return node_.role == AccessibleRole::Notification &&
           (!before || before->role != node_.role || name_of(*before) != name_of(node_) ||
            before->occasion != node_.occasion);
}

// Screen readers speak a notification when the bridge tells them it is showing, which it does for this event.
void AccessibleWidget::announce_news() { announce(QAccessibleEvent(this, QAccessible::ObjectShow)); }

void AccessibleWidget::announce_changes_since(const AccessibleNode& before) {
    if (name_of(before) != name_of(node_)) announce(QAccessibleEvent(this, QAccessible::NameChanged));
    if (before.description != node_.description) announce(QAccessibleEvent(this, QAccessible::DescriptionChanged));
    if (node_.numeric_value && before.numeric_value != node_.numeric_value) {
        announce(QAccessibleValueChangeEvent(this, currentValue()));
    }
    // A field's text, or the choice a drop-down's trigger shows beside its label.
    const bool reads_value = node_.role == AccessibleRole::TextField || node_.role == AccessibleRole::Button;
    if (reads_value && before.value != node_.value) {
        announce(QAccessibleTextUpdateEvent(this, 0, to_qt(value_of(before)), value_text()));
    }
    // The bridge to the accessibility bus tells one change of state an event, the first it knows of, so each goes
    // alone: a choice that is made and disabled in one frame is heard both ways.
    const auto announce_state = [&](void (*mark)(QAccessible::State&)) {
        QAccessible::State changed;
        mark(changed);
        announce(QAccessibleStateChangeEvent(this, changed));
    };
    if (before.toggled != node_.toggled) announce_state([](QAccessible::State& changed) { changed.checked = true; });
    if (before.disabled != node_.disabled) announce_state([](QAccessible::State& changed) { changed.disabled = true; });
    if (before.modal != node_.modal) announce_state([](QAccessible::State& changed) { changed.modal = true; });
    if (before.selected != node_.selected) {
        announce_state([](QAccessible::State& changed) { changed.selected = true; });
        // The bridge tells a selection by these, not by the change of state.
        announce(QAccessibleEvent(this, node_.selected.value_or(false) ? QAccessible::SelectionAdd
                                                                       : QAccessible::SelectionRemove));
    }
}

QAccessibleInterface* AccessibleWidget::parent() const { return parent_ ? parent_ : window()->accessibleRoot(); }

int AccessibleWidget::indexOfChild(const QAccessibleInterface* child) const {
    return static_cast<int>(children_.indexOf(child));
}

QAccessibleInterface* AccessibleWidget::childAt(int x, int y) const {
    // Later children are drawn on top.
    const auto hit = std::find_if(children_.rbegin(), children_.rend(),
                                  [&](const QAccessibleInterface* child) { return child->rect().contains(x, y); });
    return hit == children_.rend() ? nullptr : *hit;
}

QAccessible::Role AccessibleWidget::role() const {
    switch (node_.role) {
    case AccessibleRole::Group: return QAccessible::Grouping;
    case AccessibleRole::Container: return QAccessible::Client;
    case AccessibleRole::Button: return QAccessible::Button;
    case AccessibleRole::CheckBox: return QAccessible::CheckBox;
    case AccessibleRole::TextField: return QAccessible::EditableText;
    case AccessibleRole::Slider: return QAccessible::Slider;
    case AccessibleRole::ColorWell: return QAccessible::ColorChooser;
    case AccessibleRole::StaticText: return QAccessible::StaticText;
    case AccessibleRole::Separator: return QAccessible::Separator;
    case AccessibleRole::Dialog: return QAccessible::Dialog;
    case AccessibleRole::RadioButton: return QAccessible::RadioButton;
    case AccessibleRole::Notification: return QAccessible::Notification;
    case AccessibleRole::ProgressBar: return QAccessible::ProgressBar;
    case AccessibleRole::Menu: return QAccessible::PopupMenu;
    case AccessibleRole::MenuItem: return QAccessible::MenuItem;
    }
    std::unreachable();
}

QAccessible::State AccessibleWidget::state() const {
    QAccessible::State state;
    state.disabled = node_.disabled;
    state.checkable = node_.toggled.has_value();
    state.checked = node_.toggled.value_or(false);
    state.selectable = node_.selected.has_value();
    state.selected = node_.selected.value_or(false);
    state.modal = node_.modal;
    state.readOnly = node_.role == AccessibleRole::ProgressBar;
    state.focusable = offers(AccessibleAction::Focus);
    state.focused = adapter_.focused() == this && window()->isActive();
    state.editable = offers(AccessibleAction::ReplaceSelectedText);
    // The bridge to the accessibility bus may not tell this; it tells the open submenu as the item's child.
    state.hasPopup = node_.opens_submenu;
    return state;
}

QRect AccessibleWidget::rect() const {
    const Rect& bounds = node_.bounds;
    if (!bounds.is_finite()) return {};
    return screen_pixels(*window(), QRectF(bounds.x0, bounds.y0, bounds.width(), bounds.height()));
}

QString AccessibleWidget::text(QAccessible::Text kind) const {
    switch (kind) {
    case QAccessible::Name: return to_qt(name_of(node_));
    case QAccessible::Description: return to_qt(node_.description);
    case QAccessible::Value: return value_text();
    default: return {};
    }
}

void AccessibleWidget::setText(QAccessible::Text kind, const QString& text) {
    if (kind == QAccessible::Value) request(AccessibleAction::SetValue, text.toStdString());
}

void* AccessibleWidget::interface_cast(QAccessible::InterfaceType type) {
    const bool is_field = node_.role == AccessibleRole::TextField;
    if (type == QAccessible::ActionInterface && !node_.actions.empty()) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    if (type == QAccessible::ValueInterface && node_.numeric_value)
        return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface && (is_field || node_.value || node_.color)) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface && is_field) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return nullptr;
}

QStringList AccessibleWidget::actionNames() const {
    QStringList names;
    for (const NamedAction& named : named_actions) {
        if (offers(named.action)) names.append(named.name());
    }
    return names;
}

void AccessibleWidget::doAction(const QString& name) {
    for (const NamedAction& named : named_actions) {
        if (name == named.name()) request(named.action);
    }
}

QStringList AccessibleWidget::keyBindingsForAction(const QString& name) const {
    if (node_.shortcut.empty() || actionNames().value(0) != name) return {};
    // The bridge joins these with ';' into the form AT-SPI asks for: mnemonic, the keys that reach the item, then
    // the shortcut. The program's menus have neither of the first two.
    return {QString(), QString(), to_qt(node_.shortcut)};
}

QVariant AccessibleWidget::currentValue() const { return node_.numeric_value.value_or(0.0); }

void AccessibleWidget::setCurrentValue(const QVariant& value) { request(AccessibleAction::SetValue, value.toDouble()); }

QVariant AccessibleWidget::minimumValue() const {
    return node_.min_value.value_or(std::numeric_limits<double>::lowest());
}

QVariant AccessibleWidget::maximumValue() const { return node_.max_value.value_or(std::numeric_limits<double>::max()); }

QString AccessibleWidget::text(int start, int end) const { return value_text().mid(start, end < 0 ? -1 : end - start); }

QString AccessibleWidget::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return {};
}

void AccessibleWidget::insertText(int, const QString& text) {
    request(AccessibleAction::ReplaceSelectedText, text.toStdString());
}

void AccessibleWidget::replaceText(int start, int end, const QString& text) {
    const QString old_text = value_text();
    const QString tail = end < 0 ? QString() : old_text.mid(std::max(start, end));
    setText(QAccessible::Value, old_text.left(std::max(start, 0)) + text + tail);
}

QString AccessibleWidget::value_text() const { return to_qt(value_of(node_)); }

bool AccessibleWidget::offers(AccessibleAction action) const { return std::ranges::count(node_.actions, action) > 0; }

void AccessibleWidget::request(AccessibleAction action, decltype(AccessibilityRequest::data) data) const {
    if (offers(action)) adapter_.request({action, node_.id, std::move(data)});
}

} // namespace corvane::window
