#pragma once

#include "corvane/app/app.hpp"

// Bringing outside files into the document: each asks for its file, reads and checks all of it, and only then hands
// it to the editor, so that a failure changes nothing.
namespace corvane::shell {

void perform(App& app, const editor::effect::ImportMaterialTexture& effect);
void perform(App& app, const editor::effect::ImportEnvironment& effect);
void perform(App& app, const editor::effect::ImportMedia& effect);
void perform(App& app, const editor::effect::ReplaceMedia& effect);
void perform(App& app, const editor::effect::ImportFont& effect);

} // namespace corvane::shell
