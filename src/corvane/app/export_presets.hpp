#pragma once

#include "corvane_editor/script_ui/snapshot/status_snapshot.hpp"

#include <vector>

namespace corvane::shell {

/// The delivery sizes that the export dialog offers, in its order.
std::vector<editor::snapshot::ExportPreset> built_in_export_presets();

} // namespace corvane::shell
