#include "corvane_window/qt/screen_pixels.hpp"

#include <QScreen>

#include <cmath>

namespace corvane::window {

QRect screen_pixels(const QWindow& window, const QRectF& area) {
    const double ratio = window.devicePixelRatio();
    const double scale = std::isfinite(ratio) && ratio > 0 ? ratio : 1;
    const QPointF corner = window.screen() ? QPointF(window.screen()->geometry().topLeft()) : QPointF();
    const QPointF top_left = corner + (window.mapToGlobal(area.topLeft()) - corner) * scale;
    return QRectF(top_left, area.size() * scale).toRect();
}

} // namespace corvane::window
