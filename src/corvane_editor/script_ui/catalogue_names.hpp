#pragma once

#include "corvane_editor/script_ui/script_runtime.hpp"
#include "corvane_editor/state/program_names.hpp"

namespace corvane::editor {

/// Gives `names` those of `language` from the scripts' catalogue, once they are loaded, unless it holds them already.
/// A catalogue that cannot give them leaves the program's English names.
void learn_program_names(ScriptRuntime& runtime, editor_core::Language language, ProgramNames& names);

} // namespace corvane::editor
