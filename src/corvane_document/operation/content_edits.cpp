#include "corvane_document/operation/content_edits.hpp"

#include "corvane_document/operation/edit_plan.hpp"
#include "corvane_document/types/number_rules.hpp"

#include <algorithm>
#include <utility>

namespace corvane::document {
namespace {

using enum SceneOperationError::Kind;
using Check = SceneResult<void>;

Check check_fill(const std::optional<WireFill>& fill) {
    return refuse_unless(!fill || validate_wire_fill(*fill), InvalidPaint);
}

Check check_stroke(const std::optional<WireStroke>& stroke) {
    return refuse_unless(!stroke || validate_stroke(*stroke), InvalidStroke);
}

Check check(const SetEntityFill& edit) { return check_fill(edit.fill); }
Check check(const SetEntityStroke& edit) { return check_stroke(edit.stroke); }

Check check(const SetEntityFillAndStroke& edit) {
    CORVANE_TRY(check_fill(edit.fill));
    return check_stroke(edit.stroke);
}

Check check(const SetShapeGeometry& edit) {
    return refuse_unless(validate_shape_values(edit.geometry).has_value(), InvalidGeometry);
}

Check check(const SetShapeGeometryAndTransform& edit) {
    return refuse_unless(validate_shape_values(edit.geometry) && is_finite(edit.transform), InvalidGeometry);
}

Check check(const SetImageDisplaySize& edit) { return refuse_unless(is_finite(edit.display_size), InvalidGeometry); }
Check check(const SetImageOpacity& edit) { return refuse_unless(!std::isnan(edit.opacity), InvalidGeometry); }

Check check(const SetImageDisplaySizeAndOpacity& edit) {
    return refuse_unless(is_finite(edit.display_size) && !std::isnan(edit.opacity), InvalidGeometry);
}

Check check(const ReplaceText& edit) { return refuse_unless(validate_text_entity(edit.text).has_value(), InvalidText); }
Check check(const SetTextStyle& edit) {
    return refuse_unless(validate_text_style(edit.style).has_value(), InvalidText);
}
Check check(const SetTextSizing& edit) { return refuse_unless(is_valid_size(edit.display_size), InvalidText); }

Check check(const SetTextDisplaySizeAndTransform& edit) {
    if (!is_valid_size(edit.display_size)) return refuse(InvalidText);
    return refuse_unless(is_finite(edit.transform), InvalidGeometry);
}

// Exchanging an edit's values with the entity's both applies the edit and turns it into its inverse. The first
// parameter says which kind of entity the edit is for.

void exchange(Shape& shape, Transform&, SetEntityFill& edit) { std::swap(shape.fill, edit.fill); }
void exchange(Shape& shape, Transform&, SetEntityStroke& edit) { std::swap(shape.stroke, edit.stroke); }

void exchange(Shape& shape, Transform&, SetEntityFillAndStroke& edit) {
    std::swap(shape.fill, edit.fill);
    std::swap(shape.stroke, edit.stroke);
}

void exchange(Shape& shape, Transform&, SetShapeGeometry& edit) { std::swap(shape.geometry, edit.geometry); }

void exchange(Shape& shape, Transform& transform, SetShapeGeometryAndTransform& edit) {
    std::swap(shape.geometry, edit.geometry);
    std::swap(transform, edit.transform);
}

void exchange_opacity(ImageEntity& image, float& opacity) {
    opacity = std::exchange(image.opacity, std::clamp(opacity, 0.0f, 1.0f));
}

void exchange(ImageEntity& image, Transform&, SetImageDisplaySize& edit) {
    std::swap(image.display_size, edit.display_size);
}

void exchange(ImageEntity& image, Transform&, SetImageOpacity& edit) { exchange_opacity(image, edit.opacity); }

void exchange(ImageEntity& image, Transform&, SetImageDisplaySizeAndOpacity& edit) {
    std::swap(image.display_size, edit.display_size);
    exchange_opacity(image, edit.opacity);
}

void exchange(TextEntity& text, Transform&, ReplaceText& edit) { std::swap(text, edit.text); }
void exchange(TextEntity& text, Transform&, SetTextStyle& edit) { std::swap(text.style, edit.style); }

void exchange(TextEntity& text, Transform&, SetTextSizing& edit) {
    std::swap(text.sizing, edit.sizing);
    std::swap(text.display_size, edit.display_size);
}

void exchange(TextEntity& text, Transform& transform, SetTextDisplaySizeAndTransform& edit) {
    std::swap(text.display_size, edit.display_size);
    std::swap(transform, edit.transform);
}

/// False when the edit is for another kind of entity.
template <class Kind>
bool exchange_with(Entity& entity, Kind& edit) {
    const auto try_exchange = [&](auto& content) {
        constexpr bool applies = requires { exchange(content, entity.transform, edit); };
        if constexpr (applies) exchange(content, entity.transform, edit);
        return applies;
    };
    return std::visit(try_exchange, entity.kind);
}

template <class Kind>
EditPlan<ContentEdit> plan(const Project& project, Kind edit) {
    CORVANE_TRY(check(edit));
    if (!project.entities.contains(edit.id)) return NoChange{};
    Entity current = project.entities.at(edit.id);
    // A file can hold an opacity that the inverse would clamp.
    const bool would_clamp = current.image() && !in_unit_range(current.image()->opacity);
    if (!exchange_with(current, edit)) return NoChange{};
    if (would_clamp) return RestoreProject{};
    return edit;
}

} // namespace

EditPlan<ContentEdit> plan_edit(const Project& project, const ContentEdit& edit) {
    return std::visit([&](const auto& kind) { return plan(project, kind); }, edit);
}

void commit_edit(Project& project, ContentEdit& edit) {
    std::visit([&](auto& kind) { exchange_with(project.entities.at(kind.id), kind); }, edit);
}

} // namespace corvane::document
