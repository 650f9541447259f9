#pragma once

#include <cstdint>

namespace corvane::gpu {

/// An X11 window to present to. It must outlive every `Surface` made for it.
struct NativeWindow {
    void* xcb_connection = nullptr;
    std::uint32_t xcb_window = 0;
};

} // namespace corvane::gpu
