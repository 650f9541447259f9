#pragma once

#include "corvane/app/app.hpp"

// The web-font jobs: one at a time, each on a thread of its own that sends one result, which the frame update takes.
namespace corvane::shell {

void perform(App& app, const editor::effect::FetchFontCatalog& effect);
void perform(App& app, const editor::effect::DownloadWebFont& effect);

/// The font library says why its request did not happen; the catalogue it lists stays.
void set_font_request_failed(editor::EditorApplication& editor, std::string message);

} // namespace corvane::shell
