#pragma once

#include "corvane/app/app.hpp"
#include "corvane_window/event.hpp"

#include <filesystem>

namespace corvane::shell {

/// Every event of the loop, on the main thread. Input becomes queued `InputEvent`s; resizing, closing, drops,
/// redraws and screen-reader requests are acted on at once.
void handle_app_event(App& app, const window::Event& event, window::EventLoop& loop);

/// The key as the editor names it.
ui::EditorKey editor_key(const window::KeyInput& key);

/// Queues the key, then a paste for the paste shortcut, then the typed text when it is text to type.
void queue_key_input(App& app, const window::KeyInput& key);

enum class DroppedFileKind { FigmaBundle, Svg, Model3d, Image };
/// By the extension, in any case: Figma bundles and JSON, SVG, glTF models, and everything else as a raster image.
DroppedFileKind dropped_file_kind(const std::filesystem::path& path);

/// Finishes a text edit in progress, asks before unsaved changes are lost, and then clears the autosave. False
/// leaves the program running.
bool confirm_quit(App& app);

} // namespace corvane::shell
