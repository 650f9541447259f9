#pragma once

#include "corvane_window/event.hpp"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace corvane::window {

Modifiers translate_modifiers(Qt::KeyboardModifiers modifiers);
KeyInput translate_key(const QKeyEvent& event);
/// The composition that the event leaves, with its caret turned from UTF-16 units into bytes.
ImePreedit translate_preedit(const QInputMethodEvent& event);

} // namespace corvane::window
