#pragma once

#include "corvane_document/project/project.hpp"
#include "corvane_export/export_events.hpp"
#include "corvane_export/export_request.hpp"

#include <cstdint>
#include <vector>

// What a ray-traced export leaves out of the 3D content that the editor and the standard export draw.

namespace corvane::exporting {

/// The kind of the warnings of what the path tracer does not draw.
inline constexpr std::uint8_t path_traced_loss_warning_kind = 11;

/// Named at each traced entity, in the order of its 3D state: a matcap; in one warning, the material's layers that
/// the tracer's model has no term for (shading models other than physical, clearcoat, iridescence, subsurface
/// scattering, the Fresnel rim, dispersion, absorption); a glow around an extruded text; and a material texture in
/// the Radiance HDR format; and, for the project, an environment image. None while the 3D camera is off, since nothing
/// is traced then.
std::vector<ExportWarning> collect_path_traced_warnings(const document::Project& project);

/// Those of every project that a ray-traced request renders; none for a request in the standard mode.
std::vector<ExportWarning> path_traced_warnings(const ExportRequest& request);

} // namespace corvane::exporting
