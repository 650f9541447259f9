#include "corvane_document/types/entity_3d.hpp"

#include "corvane_document/types/number_rules.hpp"

namespace corvane::document {
namespace {

constexpr std::uint8_t max_bevel_segments = 8;
constexpr std::uint8_t max_subdivision_level = 2;

constexpr FieldRange<Entity3d> depth_ranges[] = {
    {&Entity3d::position_z, -max_depth_3d, max_depth_3d},
    {&Entity3d::extrusion_depth, 0, max_depth_3d},
    {&Entity3d::bevel_width, 0, max_depth_3d},
};

} // namespace

Result<void, Project3dError> validate_entity_3d(const Entity3d& state) {
    using enum Project3dError::Kind;
    if (!fields_are_finite(state, depth_ranges) || !all_finite(state.rotation_x, state.rotation_y))
        return fail(Project3dError{NonFiniteValue});
    if (!fields_are_in_range(state, depth_ranges) || !in_range(state.bevel_segments, 1, max_bevel_segments) ||
        state.subdivision_level > max_subdivision_level)
        return fail(Project3dError{DepthOutOfRange});
    return validate_material_3d(state.material);
}

bool entity_accepts_3d_state(const EntityKind& kind, const std::optional<Entity3d>& state) {
    if (!state) return true;
    if (std::holds_alternative<ImageEntity>(kind)) return false;
    if (std::holds_alternative<TextEntity>(kind) && !std::holds_alternative<ExtrudedGeometry3d>(state->geometry))
        return false;
    return validate_entity_3d(*state).has_value();
}

} // namespace corvane::document
