#pragma once

#include "corvane_document/types/camera_3d.hpp"
#include "corvane_document/types/entity_3d.hpp"
#include "corvane_document/types/light_3d.hpp"
#include "corvane_document/types/render_settings_3d.hpp"

#include <cstddef>
#include <optional>
#include <variant>

namespace corvane::document {

struct SetCamera3d {
    Camera3d camera;
};

struct SetRenderSettings3d {
    RenderSettings3d settings;
};

/// Without a state, takes the entity out of the 3D scene.
struct SetEntity3d {
    EntityID id;
    std::optional<Entity3d> state;
};

struct AddLight {
    LightID id;
    Light3d light;
};

struct RemoveLight {
    LightID id;
};

struct InsertLight {
    LightID id;
    Light3d light;
    std::size_t index = 0;
};

struct UpdateLight {
    LightID id;
    Light3d light;
};

using SpatialEdit =
    std::variant<SetCamera3d, SetRenderSettings3d, SetEntity3d, AddLight, RemoveLight, InsertLight, UpdateLight>;

} // namespace corvane::document
