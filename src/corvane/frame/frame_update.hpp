#pragma once

#include "corvane/app/app.hpp"
#include "corvane/frame/editor_frame.hpp"

namespace corvane::shell {

/// One redraw: autosave, the editor frame over the queued input, accessibility, platform effects, preferences,
/// title, input method, cursor, rendering, and when the next frame must come. Failures are reported and survived.
void update_frame(App& app);

/// Draws the window as it stands while a dialog holds the loop: the workers' news, then a frame of the editor that
/// sees none of the input waiting for the loop and performs nothing, its platform effects left for the loop's next
/// frame. It is presented even unchanged when the window system lost the picture.
void draw_behind_dialog(App& app, bool picture_lost);

/// Writes the theme and language when they differ from the saved ones; a failed write is tried again next frame.
void keep_preferences_current(App& app);

/// "Lumenfold" on the hub, else the document's name, " *" when unsaved, and " - Lumenfold".
std::string window_title(App& app);

} // namespace corvane::shell
