#pragma once

#include "corvane_base/file.hpp"
#include "corvane_image/decode.hpp"
#include "corvane_import_svg/svg_import.hpp"
#include "corvane_renderer/headless.hpp"
#include "support/picture.hpp"
#include "support/project_lookup.hpp"
#include "support/scratch_folder.hpp"
#include "support/shell_command.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

namespace corvane::import_svg::test {

using corvane::test::Picture;

inline SvgImport import_text(std::string_view svg, std::vector<std::string> fonts = {"DejaVu Sans"}) {
    IdSource ids(7);
    SvgImportOptions options{.ids = &ids, .font_families = std::move(fonts)};
    auto imported = convert_svg(svg, "drawing.svg", options);
    EXPECT_TRUE(imported) << (imported ? "" : imported.error());
    return imported ? std::move(*imported) : SvgImport{};
}

/// With the renderer as the importer's painter, as the editor imports.
inline SvgImport import_painted(std::string_view svg) {
    IdSource ids(7);
    SvgImportOptions options{.ids = &ids, .font_families = {"DejaVu Sans"}, .painter = renderer::project_painter()};
    auto imported = convert_svg(svg, "drawing.svg", options);
    EXPECT_TRUE(imported) << (imported ? "" : imported.error());
    return imported ? std::move(*imported) : SvgImport{};
}

inline std::string import_error(std::string_view svg) {
    IdSource ids(7);
    const auto imported = convert_svg(svg, "drawing.svg", {.ids = &ids});
    EXPECT_FALSE(imported);
    return imported ? std::string() : imported.error();
}

using corvane::test::codes_of;
using corvane::test::entity_named;
using corvane::test::group_named;

/// The project drawn by our own renderer at `width` pixels across, straight alpha.
inline Picture render(const document::Project& project, std::uint32_t width) {
    renderer::HeadlessRenderer headless = renderer::processor_headless_renderer();
    const double scale = width / project.frame.width();
    const auto height = static_cast<std::uint32_t>(std::lround(project.frame.height() * scale));
    auto frame = renderer::render_frame_to_rgba(headless, project, width, height, 0).value();
    return {std::move(frame.pixels), frame.width, frame.height};
}

/// The file drawn by the outside judge at `width` pixels; none without the tool.
inline std::optional<Picture> render_with_rsvg(const std::filesystem::path& file, std::uint32_t width,
                                               const std::filesystem::path& out) {
    const auto ran = corvane::test::run_command("rsvg-convert -w " + std::to_string(width) + " '" + file.string() +
                                                "' -o '" + out.string() + "' 2>/dev/null");
    if (!ran.succeeded) return std::nullopt;
    const Bytes png = read_file(out, 64 << 20).value();
    auto decoded = image::decode_rgba(png, image::Format::Png).value();
    return Picture{std::move(decoded.pixels), decoded.size.width, decoded.size.height};
}

/// A drawing named for the pictures it leaves, and what stands in it.
struct JudgedDrawing {
    const char* name;
    const char* body;
};

/// `body` in a drawing of 64 × 64 units.
inline std::string square_drawing(std::string_view body) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">{}</svg>)", body);
}

inline bool has_rsvg() { return corvane::test::run_command("command -v rsvg-convert >/dev/null").succeeded; }

/// Root mean square difference of two straight-alpha pictures laid over white, from 0 to 1.
inline double difference_over_white(const Picture& ours, const Picture& theirs) {
    if (ours.width != theirs.width || ours.height != theirs.height) return 1;
    double sum = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); i += 4) {
        const double alpha_a = ours.pixels[i + 3] / 255.0, alpha_b = theirs.pixels[i + 3] / 255.0;
        for (int c = 0; c < 3; ++c) {
            const double a = ours.pixels[i + c] / 255.0 * alpha_a + (1 - alpha_a);
            const double b = theirs.pixels[i + c] / 255.0 * alpha_b + (1 - alpha_b);
            sum += (a - b) * (a - b);
        }
    }
    return std::sqrt(sum / (ours.pixels.size() / 4 * 3));
}

/// How far our drawing of `project`, imported from `svg`, lies from the outside judge's drawing of `svg`, both 128
/// pixels across; ours is kept for review under `kept_prefix` and `name`. None when the judge fails.
inline std::optional<double> judged_difference(const corvane::test::ScratchFolder& folder, const std::string& name,
                                               std::string_view svg, const document::Project& project,
                                               std::string_view kept_prefix) {
    const auto file = folder.write(name + ".svg", svg);
    const auto theirs = render_with_rsvg(file, 128, folder / (name + ".png"));
    if (!theirs) return std::nullopt;
    const Picture ours = render(project, 128);
    ours.keep(std::string(kept_prefix) + name);
    return difference_over_white(ours, *theirs);
}

} // namespace corvane::import_svg::test
