#include "command.hpp"

#include "corvane_editor/script_ui/frame_protocol.hpp"

#include <fmt/format.h>

namespace corvane::bench {
namespace {

using namespace editor;

constexpr double default_frames = 500;

/// The top of the state table that the shell reads, in a window of the given size.
struct ShellSnapshot : SnapshotSource {
    std::string editor_mode;
    float width = 1600;
    float height = 800;

    Result<> check() const override { return {}; }
    void write(ui_script::TableWriter& state) const override {
        state.set("protocol_version", 1);
        state.set("theme", "dark");
        state.set("language", "en");
        state.set("editor_mode", editor_mode);
        state.set("viewport", [&](ui_script::TableWriter& viewport) {
            viewport.set("width", width);
            viewport.set("height", height);
            viewport.set("pixels_per_point", 1.0f);
            viewport.set("window_controls_inset", 0.0f);
        });
        state.set("selection", [](ui_script::TableWriter& selection) { selection.set("kind", "entity"); });
    }
};

/// Renders and responds through the embedded scripts, as one editor frame does.
Result<std::string> script_frame(const Arguments& arguments) {
    const auto frames = static_cast<std::size_t>(CORVANE_TRY(arguments.number("--frames", default_frames)));
    ScriptRuntime runtime;
    reload_script_runtime(runtime);
    if (!runtime.loaded) return fail(runtime.last_error.value_or("the scripts did not load"));

    ShellSnapshot snapshot;
    snapshot.editor_mode = arguments.flag("--animate") ? "animate" : "edit";
    const WidgetResponse pointer = pointer_response(ui::UiVec2{400, 300});
    double render_seconds = 0;
    double respond_seconds = 0;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const Stopwatch render_watch;
        CORVANE_TRY(render_script_ui(runtime, snapshot));
        render_seconds += render_watch.seconds();
        const Stopwatch respond_watch;
        CORVANE_TRY(respond_script_ui(runtime, std::span(&pointer, 1)));
        respond_seconds += respond_watch.seconds();
    }
    return fmt::format(R"({{"render_ms":{:.4f},"respond_ms":{:.4f},"frames":{},"mode":"{}"}})",
                       1000 * render_seconds / frames, 1000 * respond_seconds / frames, frames, snapshot.editor_mode);
}

const Command command("script_frame", "[--frames N] [--animate]", script_frame);

} // namespace
} // namespace corvane::bench
