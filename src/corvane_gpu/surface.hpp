#pragma once

#include "corvane_gpu/device.hpp"

namespace corvane::gpu {

class Presenter;

/// Why there is nothing to draw into this time.
enum class SurfaceError {
    Timeout,  ///< Try again soon.
    Occluded, ///< The window has no area.
    Outdated, ///< The window is changing faster than the surface can follow: draw again.
    Lost,     ///< The surface could not be made anew; the next `acquire` tries again.
};

/// An image of the window to draw the next frame into.
struct SurfaceImage {
    TextureView view;
    /// Which of the window's images it is: the same slot is the same image until `kept` is false again.
    std::uint32_t slot = 0;
    /// It still holds the frame drawn into it before, which it showed; else it holds nothing known.
    bool kept = false;
};

/// The sRGB images that a window shows, presented with vertical sync where there is one.
/// It rebuilds itself when it is resized, outdated or lost.
class Surface : public Handle<Presenter> {
public:
    using Handle::Handle;

    /// `device` must have been created for `window`. Sizes are physical pixels, raised to at least 1.
    static Result<Surface> create(const Device& device, NativeWindow window, Extent size);

    TextureFormat format() const;
    /// Cheap: the images are replaced by the next `acquire`.
    void resize(Extent size) const;

    /// The image of the next frame, only to be used as a colour attachment, and only until `present`.
    Result<SurfaceImage, SurfaceError> acquire() const;
    /// Shows the acquired image once the work submitted so far is done, without waiting for it.
    void present() const;
};

} // namespace corvane::gpu
