#pragma once

#include "corvane_document/types/ids.hpp"

#include <variant>

namespace corvane::editor_core {

struct SelectedCamera {
    document::ProjectID project;

    bool operator==(const SelectedCamera&) const = default;
};

struct SelectedLight {
    document::ProjectID project;
    document::LightID light;

    bool operator==(const SelectedLight&) const = default;
};

/// What is picked in the 3D view besides layers, or nothing.
using SpatialSelection = std::variant<std::monostate, SelectedCamera, SelectedLight>;

} // namespace corvane::editor_core
