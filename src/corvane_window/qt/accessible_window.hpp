#pragma once

#include <QAccessible>

namespace corvane::window {

/// The factory through which Qt finds the accessible object of a `QtWindow`; null for any other object.
QAccessibleInterface* create_accessible_window(const QString& class_name, QObject* object);

} // namespace corvane::window
