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
void perform(App& app, const editor::effect::ImportImage& effect);
void perform(App& app, const editor::effect::ImportSvg& effect);

/// Adds the raster image to the selected project; failures are shown in an alert.
void import_image_file(App& app, const std::filesystem::path& path);
/// Makes the drawing a new project and fills the import report; failures are shown in an alert.
void import_svg_file(App& app, const std::filesystem::path& path);

} // namespace corvane::shell
