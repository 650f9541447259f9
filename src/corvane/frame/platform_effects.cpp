#include "corvane/frame/platform_effects.hpp"

#include "corvane/window/window_state.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_window/clipboard.hpp"

#include <cstdio>

namespace corvane::shell {
namespace {

void perform(App&, const editor::effect::CopyText& effect) {
    if (auto written = window::write_clipboard_text(effect.text); !written)
        std::fputs(fmt::format("clipboard write failed: {}\n", written.error()).c_str(), stderr);
}

void perform(App& app, const editor::effect::StartWindowDrag&) {
    if (!app.window) return;
    if (auto dragged = app.window->window->start_drag(); !dragged)
        std::fputs(fmt::format("window drag failed: {}\n", dragged.error()).c_str(), stderr);
}

} // namespace

void perform_platform_effect(App& app, const editor::PlatformEffect& effect) {
    match(
        effect, [&](const editor::effect::CopyText& kind) { perform(app, kind); },
        [&](const editor::effect::StartWindowDrag& kind) { perform(app, kind); },
        // The document, import, font, export and preset-library effects join here.
        [&](const auto&) {
            std::fputs(fmt::format("platform effect {} is not performed by this build\n", effect.index()).c_str(),
                       stderr);
        });
}

} // namespace corvane::shell
