#pragma once

#include "corvane/app/app.hpp"
#include "corvane_editor/operations/imports_3d.hpp"

// Bringing outside files into the document: each asks for its file, reads and checks all of it, and only then hands
// it to the editor, so that a failure changes nothing.
namespace corvane::shell {

void perform(App& app, const editor::effect::ImportMaterialTexture& effect);
void perform(App& app, const editor::effect::ImportEnvironment& effect);
void perform(App& app, const editor::effect::ImportMedia& effect);
void perform(App& app, const editor::effect::ReplaceMedia& effect);
void perform(App& app, const editor::effect::ReplaceImage& effect);
void perform(App& app, const editor::effect::ImportFont& effect);
void perform(App& app, const editor::effect::ImportImage& effect);
void perform(App& app, const editor::effect::ImportSvg& effect);
void perform(App& app, const editor::effect::ImportModel3d& effect);
void perform(App& app, const editor::effect::ImportFigmaBundle& effect);

/// Reads the waveform of every sound in the document that the editor has none for, as its import did: a document
/// opened again shows its sounds as they were when they came in. Forgets those of sounds the document lacks, as
/// once it took another's place, so that the waveforms held are those of one document.
void read_missing_waveforms(App& app);
/// Adds the raster image to the selected project; failures are shown in an alert.
void import_image_file(App& app, const std::filesystem::path& path);
/// Reads and converts a .gltf or .glb file, its mesh and model named for the file; warnings become
/// "code: message" lines.
Result<editor::ImportedModel> read_model_3d(const std::filesystem::path& path);
/// The first 20 warning lines and, past them, how many more there are.
std::string model_warning_message(const std::vector<std::string>& lines);
/// Adds the model to the selected project; failures and warnings are shown in alerts.
void import_model_3d_file(App& app, const std::filesystem::path& path);
/// Makes the drawing a new project and fills the import report; failures are shown in an alert.
void import_svg_file(App& app, const std::filesystem::path& path);
/// Makes the bundle a new project and fills the import report; failures are shown in an alert.
void import_figma_bundle(App& app, const std::filesystem::path& path);

} // namespace corvane::shell
