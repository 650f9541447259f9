#include "corvane_export/export_error.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace corvane::test {
namespace {

using namespace exporting;
using namespace exporting::export_errors;

TEST(ExportError, ReadsAsItsMessageWithItsCode) {
    const document::ProjectID project{Uuid{0x0123456789abcdef, 0xfedcba9876543210}};
    const std::vector<std::tuple<ExportError, std::string, std::string>> cases{
        {InvalidFps{std::numeric_limits<double>::infinity(), 240}, "export FPS inf must be within (0, 240]",
         "invalid_fps"},
        {InvalidGifFps{std::numeric_limits<double>::quiet_NaN(), 100}, "GIF FPS NaN must be within (0, 100]",
         "invalid_fps"},
        {InvalidDimensions{0, 720, 16384}, "export dimensions 0x720 must be between 1 and 16384", "invalid_dimensions"},
        {InvalidFrameCount{2000000, 1000000}, "export frame count 2000000 must be between 1 and 1000000",
         "invalid_frame_count"},
        {UnsupportedRenderMode{"Lottie"}, "Lottie export does not support raster render modes",
         "unsupported_render_mode"},
        {EncoderFailed{1, "bad"}, "encoder failed with status Some(1): bad", "encoder_failed"},
        {EncoderFailed{std::nullopt, ""}, "encoder failed with status None: ", "encoder_failed"},
        {CompositionSizeMismatch{project, 1920, 1080, 1280, 720},
         "composition project 01234567-89ab-cdef-fedc-ba9876543210 is 1280x720; expected 1920x1080",
         "invalid_dimensions"},
        {Render{renderer::render_errors::InvalidRayTracingSettings{0, 3}},
         "render failed: ray tracing requires 1..=1024 samples and 1..=16 bounces, got 0 samples and 3 bounces",
         "render_failed"},
        {Write{"/a/b.png", IoFailure::of(std::make_error_code(std::errc::no_such_file_or_directory))},
         "failed to write /a/b.png: No such file or directory (os error 2)", "write_failed"},
        {InvalidRange{0.5, -0.0}, "export range must be finite, non-negative, and increasing; got 0.5..-0",
         "invalid_range"},
        {Cancelled{3, 10}, "export cancelled after 3 of 10 frames", ""},
        {InvalidDestination{std::string("bad\xff")}, "invalid export destination bad\xEF\xBF\xBD",
         "invalid_destination"},
    };
    for (const auto& [error, text, code] : cases) {
        EXPECT_EQ(describe(error), text);
        EXPECT_EQ(diagnostic_code(error), code) << text;
    }
}

} // namespace
} // namespace corvane::test
