#pragma once

#include "corvane_gpu/native_window.hpp"
#include "corvane_window/accessible_tree.hpp"
#include "corvane_window/event_loop.hpp"

#include <functional>

namespace corvane::window {

class QtWindow;

enum class Cursor { Arrow, ResizeHorizontal, ResizeVertical, ResizeNwse, ResizeNesw, Crosshair };

/// Sizes are of the content, in logical pixels.
struct WindowOptions {
    std::string title;
    gpu::Extent size;
    gpu::Extent minimum_size = {};
};

/// A resizable window that accepts dropped files, centred on the screen and hidden until `show`.
/// Its events come out of the loop. The setters are cheap when nothing changes, so they can be called every frame.
class Window {
public:
    Window(EventLoop& loop, const WindowOptions& options);
    ~Window();

    /// Whether the window system made the window; a window it refused shows nothing and reports no events.
    bool created() const;

    void show();
    /// For `gpu::Device` and `gpu::Surface`; drop the surface before the window.
    gpu::NativeWindow native() const;
    gpu::Extent physical_size() const;
    double scale_factor() const;

    void request_redraw();
    void set_title(std::string_view title);
    void set_cursor(Cursor cursor);
    /// Lets the window manager move the window with the button that is being held.
    Result<> start_drag();

    /// Whether the input method may compose text, and where the caret is, in logical pixels.
    void set_ime_allowed(bool allowed);
    void set_ime_area(const Rect& area);

    /// Draws the window while one of the dialogs over it holds the loop, which delivers no event meanwhile: as the
    /// dialog opens, whenever the window system loses the picture or resizes the window (`picture_lost`), and at
    /// the pace of an idle loop between. Without it the window keeps whatever it showed last, which is nothing
    /// before the first frame.
    void set_painter_behind_dialogs(std::function<void(bool picture_lost)> paint);

    /// Whether a screen reader is looking. While none is, there is no need to build a tree.
    bool accessibility_is_active() const;
    /// Replaces the tree, and tells screen readers what changed.
    void update_accessibility(AccessibleTree tree);

    /// Opaque outside this library.
    QtWindow& platform_window() const { return *window_; }

private:
    std::unique_ptr<QtWindow> window_;
};

} // namespace corvane::window
