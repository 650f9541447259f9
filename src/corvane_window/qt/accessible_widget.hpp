#pragma once

#include "corvane_window/qt/accessibility_adapter.hpp"

namespace corvane::window {

/// One `AccessibleNode` as Qt wants it. A node offers only the interfaces that its values and actions call for.
class AccessibleWidget : public QAccessibleInterface,
                         QAccessibleActionInterface,
                         QAccessibleValueInterface,
                         QAccessibleTextInterface,
                         QAccessibleEditableTextInterface {
public:
    explicit AccessibleWidget(AccessibilityAdapter& adapter) : adapter_(adapter) {}

    /// Becomes `node`, childless, and the last child of `parent` (null for the root). Returns what it was before.
    AccessibleNode reset(AccessibleNode node, AccessibleWidget* parent);
    void announce_changes_since(const AccessibleNode& before);
    /// Whether the node is a notification with something new to tell: one that has just come into the tree (no
    /// `before`), has just become one, or says something else or for a new occasion.
    bool has_news_since(const AccessibleNode* before) const;
    /// Has screen readers speak the notification.
    void announce_news();

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return &adapter_.window(); }
    QAccessibleInterface* parent() const override;
    int childCount() const override { return static_cast<int>(children_.size()); }
    QAccessibleInterface* child(int index) const override { return children_.value(index); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString& text) override;
    void* interface_cast(QAccessible::InterfaceType type) override;

private:
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant minimumValue() const override;
    QVariant maximumValue() const override;
    QVariant minimumStepSize() const override { return 0.0; }

    // The tree carries a text's characters, but not its caret, selection or layout.
    QString text(int start, int end) const override;
    int characterCount() const override { return static_cast<int>(value_text().size()); }
    int cursorPosition() const override { return characterCount(); }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override;

    void insertText(int offset, const QString& text) override;
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void replaceText(int start, int end, const QString& text) override;

    QString value_text() const;
    bool offers(AccessibleAction action) const;
    void request(AccessibleAction action, decltype(AccessibilityRequest::data) data = {}) const;

    AccessibilityAdapter& adapter_;
    AccessibleNode node_;
    AccessibleWidget* parent_ = nullptr;
    QList<QAccessibleInterface*> children_;
};

} // namespace corvane::window
