#include "corvane/frame/export_diagnostics.hpp"

#include <gmock/gmock.h>

namespace corvane::shell {
namespace {

TEST(ExportDiagnostics, TheStartOfAnErrorNamesItsCode) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"export dimensions 0x720 are invalid", "invalid_dimensions"},
        {"GIF FPS 61 exceeds 50", "invalid_fps"},
        {"composition project 3f2a does not exist", "invalid_composition"},
        {"composition project 3f2a is 100x100; expected 200x200", "invalid_dimensions"},
        {"composition project 3f2a has invalid duration NaN", "invalid_range"},
        {"composition project 3f2a misbehaves", "export_failed"},
        {"export batch contains 0 item(s); the supported range is 1..=64", "invalid_batch"},
        {"export batch contains duplicate destination /a.png", "duplicate_batch_destination"},
        {"SVG export does not support raster render modes", "unsupported_render_mode"},
        {"failed to launch export worker: no threads", "worker_launch_failed"},
        {"failed to launch ffmpeg: not found", "encoder_missing"},
        {"encoder ffmpeg could not run: broken pipe", "encoder_process_failed"},
        {"render failed: out of memory", "render_failed"},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(classify_export_failure(text), (ExportFailureKind{false, code})) << text;
    EXPECT_TRUE(classify_export_failure("export cancelled after 12 of 90 frames").cancelled);
}

} // namespace
} // namespace corvane::shell
