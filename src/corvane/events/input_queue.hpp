#pragma once

#include "corvane/app/app.hpp"

namespace corvane::shell {

/// How long after a scroll or zoom the canvas counts as in an interaction, during which missing tiles wait.
inline constexpr std::chrono::milliseconds interaction_period{60};

/// Merges a scroll or zoom into the last queued event of the same gesture; false when the event must be appended.
bool merge_input_event(ui::InputEvent& last, const ui::InputEvent& event);

/// Queues the event, merging consecutive scrolls and zooms of one direction, and asks for a frame.
void queue_input_event(App& app, ui::InputEvent event);

/// A frame as soon as the pacing allows: at once, or when the last frame is a frame interval old.
void request_frame(App& app);

} // namespace corvane::shell
