#include "corvane/events/app_events.hpp"

#include "corvane/frame/import_effects.hpp"

#include "corvane/accessibility/accessibility_update.hpp"
#include "corvane/app/unsaved_changes.hpp"
#include "corvane/dialogs/native_dialogs.hpp"
#include "corvane/events/input_queue.hpp"
#include "corvane/frame/autosave.hpp"
#include "corvane/frame/frame_update.hpp"
#include "corvane/window/window_state.hpp"
#include "corvane_base/overloaded.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_editor/canvas/canvas_interaction.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_window/clipboard.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>

namespace corvane::shell {
namespace {

/// Wheel notches to pixels.
constexpr float pixels_per_line = 40;
/// How strongly a Control-scroll zooms, per logical pixel.
constexpr float zoom_per_scroll_pixel = -0.01f;

ui::PointerButtonKind button_kind(window::Button button) {
    switch (button) {
    case window::Button::Left: return ui::PointerButtonKind::Left;
    case window::Button::Middle: return ui::PointerButtonKind::Middle;
    case window::Button::Right: return ui::PointerButtonKind::Right;
    case window::Button::Back: return ui::PointerButtonKind::Back;
    case window::Button::Forward: return ui::PointerButtonKind::Forward;
    }
    return static_cast<ui::PointerButtonKind>(button);
}

bool has_control_character(std::string_view text) {
    for (const char32_t character : utf8::characters(text)) {
        if (character < 32 || (character >= 127 && character <= 159)) return true;
    }
    return false;
}

bool scale_is_usable(float scale) { return std::isfinite(scale) && scale > 0; }

void handle(App& app, const window::Resized& event, window::EventLoop&) {
    WindowState& window = *app.window;
    window.surface_size = {std::max(event.size.width, 1u), std::max(event.size.height, 1u)};
    window.surface.resize(window.surface_size);
    window.must_present = true;
    window.window->request_redraw();
}

void handle(App& app, const window::ScaleFactorChanged& event, window::EventLoop&) {
    app.scale_factor = static_cast<float>(event.scale_factor);
    app.pointer_logical = {static_cast<float>(app.pointer_physical.x) / app.scale_factor,
                           static_cast<float>(app.pointer_physical.y) / app.scale_factor};
    queue_input_event(app, ui::input::PointerMoved{app.pointer_logical});
}

void handle(App& app, const window::Exposed&, window::EventLoop&) {
    app.window->must_present = true;
    app.window->window->request_redraw();
}

void handle(App& app, const window::CloseRequested&, window::EventLoop& loop) {
    if (confirm_quit(app)) loop.exit();
}

void handle(App& app, const window::FocusChanged& event, window::EventLoop&) {
    if (!event.focused) {
        app.frame_input.modifiers = {};
        app.ime_composing = false;
    }
    queue_input_event(app, ui::input::WindowFocus{event.focused});
}

void handle(App& app, const window::FileDropped& event, window::EventLoop&) {
    // The importers take the file by its kind; they report their own failures.
    switch (dropped_file_kind(event.path)) {
    case DroppedFileKind::Svg: return import_svg_file(app, event.path);
    case DroppedFileKind::Image: return import_image_file(app, event.path);
    case DroppedFileKind::FigmaBundle: return import_figma_bundle(app, event.path);
    case DroppedFileKind::Model3d: return import_model_3d_file(app, event.path);
    }
}

void handle(App& app, const window::ModifiersChanged& event, window::EventLoop&) {
    app.frame_input.modifiers = {.alt = event.modifiers.alt,
                                 .control = event.modifiers.control,
                                 .shift = event.modifiers.shift,
                                 .command = event.modifiers.super};
}

void handle(App& app, const window::KeyInput& event, window::EventLoop&) { queue_key_input(app, event); }

void handle(App& app, const window::ImeEnabled& event, window::EventLoop&) {
    app.ime_composing = false;
    if (!event.enabled) queue_input_event(app, ui::input::ImePreedit{});
    queue_input_event(app, ui::input::ImeEnabled{event.enabled});
}

void handle(App& app, const window::ImePreedit& event, window::EventLoop&) {
    app.ime_composing = !event.text.empty();
    std::optional<ui::ByteRange> cursor;
    if (event.cursor) cursor = ui::ByteRange{event.cursor->first, event.cursor->second};
    queue_input_event(app, ui::input::ImePreedit{event.text, cursor});
}

void handle(App& app, const window::ImeCommit& event, window::EventLoop&) {
    app.ime_composing = false;
    queue_input_event(app, ui::input::ImeCommit{event.text});
}

void handle(App& app, const window::PointerMoved& event, window::EventLoop&) {
    app.pointer_physical = event.position;
    app.pointer_logical = {static_cast<float>(event.position.x) / app.scale_factor,
                           static_cast<float>(event.position.y) / app.scale_factor};
    queue_input_event(app, ui::input::PointerMoved{app.pointer_logical});
}

void handle(App& app, const window::PointerLeft&, window::EventLoop&) {
    queue_input_event(app, ui::input::PointerLeft{});
}

void handle(App& app, const window::ButtonInput& event, window::EventLoop&) {
    queue_input_event(
        app, ui::input::PointerButton{.button = button_kind(event.button),
                                      .position = app.pointer_logical,
                                      .state = event.pressed ? ui::PressState::Pressed : ui::PressState::Released});
}

void handle(App& app, const window::WheelLines& event, window::EventLoop&) {
    if (!scale_is_usable(app.scale_factor)) return;
    const ui::UiVec2 delta{static_cast<float>(event.lines.x) * pixels_per_line,
                           static_cast<float>(event.lines.y) * pixels_per_line};
    if (delta.is_finite()) queue_input_event(app, ui::input::ScrollLines{delta});
}

void handle(App& app, const window::WheelPixels& event, window::EventLoop&) {
    if (!scale_is_usable(app.scale_factor)) return;
    const ui::UiVec2 delta{static_cast<float>(event.pixels.x) / app.scale_factor,
                           static_cast<float>(event.pixels.y) / app.scale_factor};
    if (!delta.is_finite()) return;
    if (!app.frame_input.modifiers.control) return queue_input_event(app, ui::input::Scroll{delta});
    const float factor = std::exp(zoom_per_scroll_pixel * delta.y);
    if (app.pointer_logical.is_finite() && factor != 0 && std::isfinite(factor))
        queue_input_event(app, ui::input::Zoom{app.pointer_logical, factor});
}

void handle(App& app, const window::Pinch& event, window::EventLoop&) {
    if (!std::isfinite(event.delta) || !app.pointer_logical.is_finite()) return;
    const float factor = std::exp(static_cast<float>(event.delta));
    if (std::isfinite(factor) && factor > 0) queue_input_event(app, ui::input::Zoom{app.pointer_logical, factor});
}

void handle(App& app, const window::AccessibilityTreeRequested&, window::EventLoop&) {
    if (app.accessibility_nodes) {
        app.window->window->update_accessibility(
            build_accessibility_tree(*app.accessibility_nodes, app.editor.settings.language));
    } else {
        app.window->window->request_redraw();
    }
}

bool names_known_node(const App& app, std::uint64_t target) {
    return app.accessibility_nodes && std::ranges::any_of(app.accessibility_nodes->nodes,
                                                          [&](const auto& node) { return node.id.value == target; });
}

void handle(App& app, const window::AccessibilityRequest& event, window::EventLoop&) {
    using Kind = ui::AccessibilityActionKind;
    const ui::WidgetId target{event.target};
    const auto queue = [&](Kind kind, float value = 0, std::optional<std::string> text = std::nullopt) {
        app.frame_input.events.push_back(ui::input::AccessibilityAction{kind, value, std::move(text), target});
    };
    if (names_known_node(app, event.target)) {
        const auto* number = std::get_if<double>(&event.data);
        const auto* text = std::get_if<std::string>(&event.data);
        switch (event.action) {
        case window::AccessibleAction::Click: queue(Kind::Click); break;
        case window::AccessibleAction::Focus: queue(Kind::Focus); break;
        case window::AccessibleAction::Increment: queue(Kind::Increment); break;
        case window::AccessibleAction::Decrement: queue(Kind::Decrement); break;
        case window::AccessibleAction::SetValue:
            if (number && std::abs(*number) <= FLT_MAX) {
                queue(Kind::SetNumericValue, static_cast<float>(*number));
            } else if (text) {
                queue(Kind::Focus);
                queue(Kind::SetTextValue, 0, *text);
            }
            break;
        case window::AccessibleAction::ReplaceSelectedText:
            if (text) {
                queue(Kind::Focus);
                queue(Kind::ReplaceSelectedText, 0, *text);
            }
            break;
        }
    }
    app.window->window->request_redraw();
}

void handle(App& app, const window::RedrawRequested&, window::EventLoop&) { update_frame(app); }

void handle(App& app, const window::AboutToWait&, window::EventLoop& loop) {
    const Instant now = app.now();
    if (now >= app.next_redraw) {
        app.window->window->request_redraw();
        app.next_redraw = now + idle_redraw_interval;
    }
    loop.wake_at(app.next_redraw);
}

void handle(App&, const window::Posted&, window::EventLoop&) {}

} // namespace

ui::EditorKey editor_key(const window::KeyInput& key) {
    using window::Key;
    switch (key.key) {
    case Key::Tab: return {ui::KeyKind::Tab, {}};
    case Key::Enter: return {ui::KeyKind::Enter, {}};
    case Key::Space: return {ui::KeyKind::Space, {}};
    case Key::Escape: return {ui::KeyKind::Escape, {}};
    case Key::ArrowLeft: return {ui::KeyKind::ArrowLeft, {}};
    case Key::ArrowRight: return {ui::KeyKind::ArrowRight, {}};
    case Key::ArrowUp: return {ui::KeyKind::ArrowUp, {}};
    case Key::ArrowDown: return {ui::KeyKind::ArrowDown, {}};
    case Key::Home: return {ui::KeyKind::Home, {}};
    case Key::End: return {ui::KeyKind::End, {}};
    case Key::Backspace: return {ui::KeyKind::Backspace, {}};
    case Key::Delete: return {ui::KeyKind::Delete, {}};
    case Key::Character: return {ui::KeyKind::Character, key.name};
    case Key::Other: return {ui::KeyKind::Other, key.name.empty() ? "unidentified" : key.name};
    }
    return {ui::KeyKind::Other, "unidentified"};
}

void queue_key_input(App& app, const window::KeyInput& key) {
    const ui::ModifierFlags modifiers = app.frame_input.modifiers;
    const ui::EditorKey mapped = editor_key(key);
    queue_input_event(
        app, ui::input::Key{mapped, modifiers, key.pressed ? ui::PressState::Pressed : ui::PressState::Released});
    const bool paste = key.pressed && mapped.kind == ui::KeyKind::Character && mapped.text.size() == 1 &&
                       (mapped.text[0] | 0x20) == 'v' && modifiers.is_command_like();
    if (paste) {
        auto text = window::read_clipboard_text();
        if (!text) {
            std::fputs(fmt::format("clipboard read failed: {}\n", text.error()).c_str(), stderr);
        } else if (!text->empty()) {
            queue_input_event(app, ui::input::Paste{std::move(*text)});
        }
    }
    const bool typed = !modifiers.command && key.pressed && !app.ime_composing && !key.text.empty() &&
                       (!modifiers.control || modifiers.alt) && !has_control_character(key.text);
    if (typed) queue_input_event(app, ui::input::Text{key.text});
}

DroppedFileKind dropped_file_kind(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name == "..") return DroppedFileKind::Image;
    const std::string extension = name.substr(dot + 1);
    if (!utf8::is_valid(extension)) return DroppedFileKind::Image;
    const std::string lower = utf8::to_ascii_lower(extension);
    // Bundles are saved as ".lumenfold-figma" by this release and ".corvane-figma" by the earlier one.
    if (lower == "lumenfold-figma" || lower == "corvane-figma" || lower == "json") return DroppedFileKind::FigmaBundle;
    if (lower == "svg") return DroppedFileKind::Svg;
    if (lower == "gltf" || lower == "glb") return DroppedFileKind::Model3d;
    return DroppedFileKind::Image;
}

bool confirm_quit(App& app) {
    // A text being typed on the canvas is part of the document that the question is about.
    auto finished = editor::finish_canvas_interaction(app.editor, app.editor.scene());
    for (history::HistoryCommand& command : editor::canvas_changes_to_operations(std::move(finished)))
        editor::apply_history_command(app.editor, std::move(command));
    if (document_has_unsaved_changes(app.editor) && app.window &&
        !confirm_discard_changes(*app.window->window, app.editor.settings.language))
        return false;
    // A snapshot still being written would otherwise land after its removal and be offered at the next start.
    finish_autosave(app);
    project_store::discard_own_snapshot(app.store,
                                        "failed to clear recovery snapshot: ", project_store::report_to_standard_error);
    return true;
}

void handle_app_event(App& app, const window::Event& event, window::EventLoop& loop) {
    if (!app.window) return;
    std::visit([&](const auto& kind) { handle(app, kind, loop); }, event);
}

} // namespace corvane::shell
