#include "corvane_export/export_events.hpp"

namespace corvane::exporting {

FrameProgress ExportEvents::frame_reporter(std::uint64_t index, std::uint64_t total, double seconds) const {
    return [channel = channel_, index, total, seconds](float fraction) {
        channel.send(ExportProgress{index, total, seconds, fraction, ExportStage::Render});
    };
}

FrameProgress ExportEvents::still_reporter(double seconds) const { return frame_reporter(0, 1, seconds); }

bool is_cancelled(const CancelFlag& cancel) { return cancel.is_cancelled(); }

} // namespace corvane::exporting
