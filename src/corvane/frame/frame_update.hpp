#pragma once

#include "corvane/app/app.hpp"
#include "corvane/frame/editor_frame.hpp"

namespace corvane::shell {

/// One redraw: autosave, the editor frame over the queued input, accessibility, platform effects, preferences,
/// title, input method, cursor, rendering, and when the next frame must come. Failures are reported and survived.
void update_frame(App& app);

/// Writes the theme and language when they differ from the saved ones; a failed write is tried again next frame.
void keep_preferences_current(App& app);

/// "Lumenfold" on the hub, else the document's name, " *" when unsaved, and " - Lumenfold".
std::string window_title(App& app);

} // namespace corvane::shell
