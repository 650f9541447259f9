#pragma once

#include <QRect>
#include <QWindow>

namespace corvane::window {

/// Where `area`, in the window's logical pixels, lies on the display in its own pixels, which screen readers and the
/// pointer go by. Qt keeps a screen's corner where the display has it and scales what lies within.
QRect screen_pixels(const QWindow& window, const QRectF& area);

} // namespace corvane::window
