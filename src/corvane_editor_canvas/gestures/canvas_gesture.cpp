#include "corvane_editor_canvas/gestures/canvas_gesture.hpp"

namespace corvane::editor_canvas {

document::Position handle_point(const LocalBox& box, ResizeHandle handle) {
    const float cx = (box.min.x + box.max.x) / 2, cy = (box.min.y + box.max.y) / 2;
    switch (handle % 8) {
    case 0: return box.min;
    case 1: return {cx, box.min.y};
    case 2: return {box.max.x, box.min.y};
    case 3: return {box.max.x, cy};
    case 4: return box.max;
    case 5: return {cx, box.max.y};
    case 6: return {box.min.x, box.max.y};
    default: return {box.min.x, cy};
    }
}

bool gesture_needs_commit(const CanvasGesture& gesture) {
    return !std::holds_alternative<ViewPan>(gesture) && !std::holds_alternative<SpatialCameraDrag>(gesture) &&
           !std::holds_alternative<PenHandleDrag>(gesture);
}

} // namespace corvane::editor_canvas
