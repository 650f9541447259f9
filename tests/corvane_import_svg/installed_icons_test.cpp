#include "import_fixture.hpp"

namespace corvane::import_svg::test {
namespace {

// Drawings that Debian packages install, written by other people's tools. Those that are absent are skipped.
const char* const installed_drawings[] = {
    "/usr/share/icons/Adwaita/scalable/places/user-home-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/status/battery-level-50-symbolic.svg",
    "/usr/share/icons/Adwaita/scalable/devices/printer-symbolic.svg",
    "/usr/share/icons/Tango/scalable/apps/internet-web-browser.svg",
    "/usr/share/icons/Tango/scalable/places/user-trash.svg",
    "/usr/share/icons/Tango/scalable/devices/computer.svg",
    "/usr/share/icons/breeze/apps/48/kate.svg",
    "/usr/share/icons/breeze/actions/16/vcs-branch-delete.svg",
};

TEST(InstalledDrawings, DrawAsTheOutsideJudgeDoes) {
    if (!has_rsvg()) GTEST_SKIP() << "rsvg-convert is not installed";
    const corvane::test::ScratchFolder folder;
    int compared = 0;
    for (const char* path : installed_drawings) {
        if (!std::filesystem::exists(path)) continue;
        const auto theirs = render_with_rsvg(path, 96, folder / "theirs.png");
        ASSERT_TRUE(theirs) << path;
        IdSource ids(3);
        const auto imported = import_svg_file(path, {.ids = &ids, .font_families = {"DejaVu Sans"}});
        ASSERT_TRUE(imported) << path << ": " << imported.error();
        const Picture ours = render(imported->project, 96);
        ours.keep("import_svg_installed_" + std::filesystem::path(path).stem().string());
        // A drawing that imports without loss must match closely; one whose gradient strokes, stretched
        // gradients or filters were simplified says so in its report, and may differ that much more.
        const bool simplified = !imported->report.entries.empty();
        EXPECT_LT(difference_over_white(ours, *theirs), simplified ? 0.08 : 0.02) << path;
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "none of the drawings are installed";
}

} // namespace
} // namespace corvane::import_svg::test
