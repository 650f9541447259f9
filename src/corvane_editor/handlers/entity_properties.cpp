#include "corvane_editor/handlers/entity_properties.hpp"
#include "corvane_base/numeric.hpp"

#include "corvane_base/utf8.hpp"
#include "corvane_editor/handlers/edit_target.hpp"
#include "corvane_text_layout/text_layout_context.hpp"

#include <algorithm>
#include <cmath>

namespace corvane::editor {
namespace {

using namespace document;

constexpr std::size_t max_font_family_bytes = 1024;

enum class Remeasure : bool { No, Yes };

/// Lays the text out, unwrapped or wrapped at `max_width`.
Size measure(EditorApplication& app, const Project& project, const TextEntity& text, float max_width) {
    app.text_layout.fonts.register_fonts(project.fonts);
    const auto layout =
        text_layout::layout_text(app.text_layout, text.content, text_layout::layout_request(text.style, max_width));
    return {layout->width, layout->height};
}

float box_side(float measured) { return std::clamp(std::ceil(measured), 1.0f, max_text_box_side); }

/// Builds the text's new record from the current one; `change` returns false to drop the intent. Appends nothing
/// when the record comes out as it was.
template <class Change>
void edit_text(EditContext& edit, const auto& intent, Remeasure remeasure, Change change) {
    const auto target = selected_entity(edit, intent.project, intent.entity);
    const TextEntity* current = target ? target->entity_record->text() : nullptr;
    if (!current) return;
    TextEntity text = *current;
    if (!change(text)) return;
    if (remeasure == Remeasure::Yes) text.display_size = fitted_text_box(edit.app, *target->project_record, text);
    if (text == *current) return;
    edit.record(EditProject{target->project, ReplaceText{target->entity, std::move(text)}});
}

} // namespace

std::string single_line(std::string_view content) {
    std::string line;
    line.reserve(content.size());
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') continue;
        line.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return line;
}

Size fitted_text_box(EditorApplication& app, const Project& project, const TextEntity& text) {
    switch (text.sizing) {
    case TextSizing::Fixed: return text.display_size;
    case TextSizing::AutoWidth: return {box_side(measure(app, project, text, 0).width), text.display_size.height};
    case TextSizing::AutoHeight: {
        const float height = measure(app, project, text, text.display_size.width).height;
        return {text.display_size.width, box_side(std::max(height, text.style.line_height))};
    }
    case TextSizing::FitContent: {
        const Size measured = measure(app, project, text, 0);
        return {box_side(measured.width), box_side(std::max(measured.height, text.style.line_height))};
    }
    }
    return text.display_size;
}

void handle(const intent::SetTextContent& intent, EditContext& edit) {
    if (intent.content.size() > max_text_content_bytes) return;
    edit_text(edit, intent, Remeasure::Yes, [&](TextEntity& text) {
        text.content = text.sizing == TextSizing::AutoWidth ? single_line(intent.content) : intent.content;
        return true;
    });
}

// Any size that a document holds, as the whole style takes.
void handle(const intent::SetTextTypography& intent, EditContext& edit) {
    edit_text(edit, intent, Remeasure::Yes, [&](TextEntity& text) {
        text.style.font_size = intent.font_size;
        text.style.line_height = intent.line_height;
        return validate_text_style(text.style).has_value();
    });
}

void handle(const intent::SetTextColor& intent, EditContext& edit) {
    if (!is_finite(intent.color)) return;
    edit_text(edit, intent, Remeasure::No, [&](TextEntity& text) {
        text.style.fill = intent.color;
        return true;
    });
}

void handle(const intent::SetTextOpacity& intent, EditContext& edit) {
    if (!in_range(intent.opacity, 0, 1)) return;
    edit_text(edit, intent, Remeasure::No, [&](TextEntity& text) {
        text.style.opacity = intent.opacity;
        return true;
    });
}

void handle(const intent::SetTextBoxSize& intent, EditContext& edit) {
    edit_text(edit, intent, Remeasure::No, [&](TextEntity& text) {
        if (text.sizing == TextSizing::FitContent) return false;
        // A side that stands goes back as it is, whatever size a file gave it.
        const auto acceptable = [](float side, float held) {
            return side == held || in_range(side, 1, max_text_box_side);
        };
        if (!acceptable(intent.width, text.display_size.width) || !acceptable(intent.height, text.display_size.height))
            return false;
        text.display_size = {intent.width, intent.height};
        return true;
    });
}

void handle(const intent::SetTextFitContent& intent, EditContext& edit) {
    const auto target = selected_entity(edit, intent.project, intent.entity);
    const TextEntity* current = target ? target->entity_record->text() : nullptr;
    if (!current || current->sizing == (intent.enabled ? TextSizing::FitContent : TextSizing::Fixed)) return;
    TextEntity text = *current;
    text.sizing = intent.enabled ? TextSizing::FitContent : TextSizing::Fixed;
    if (intent.enabled) text.display_size = fitted_text_box(edit.app, *target->project_record, text);
    edit.record_separate(EditProject{target->project, ReplaceText{target->entity, std::move(text)}});
}

void handle(const intent::SetTextStyleProperties& intent, EditContext& edit) {
    if (utf8::is_blank(intent.font_family) || intent.font_family.size() > max_font_family_bytes) return;
    TextStyle style{
        .font_family = intent.font_family,
        .font_weight = intent.font_weight,
        .font_style = intent.font_style,
        .font_size = intent.font_size,
        .line_height = intent.line_height,
        .letter_spacing = intent.letter_spacing,
        .alignment = intent.alignment,
        .fill = intent.fill,
        .opacity = intent.opacity,
    };
    if (intent.stroke_enabled) style.stroke = WireStroke{.color = intent.stroke, .width = intent.stroke_width};
    if (!validate_text_style(style)) return;
    edit_text(edit, intent, Remeasure::Yes, [&](TextEntity& text) {
        text.style = style;
        return true;
    });
}

void handle(const intent::SetTextSizingMode& intent, EditContext& edit) {
    edit_text(edit, intent, Remeasure::Yes, [&](TextEntity& text) {
        text.sizing = intent.sizing;
        if (text.sizing == TextSizing::AutoWidth) text.content = single_line(text.content);
        return true;
    });
}

// Takes whatever position and rotation a document can hold, since the row of each sends the others as they stand; an
// opacity keeps to the slider's 0..1 unless it is the one that a file gave the layer.
void handle(const intent::SetEntityTransformProperties& intent, EditContext& edit) {
    if (!all_finite(intent.x, intent.y, intent.rotation_degrees)) return;
    const auto target = selected_entity(edit, intent.project, intent.entity);
    if (!target) return;
    Transform transform = target->entity_record->transform;
    const Transform current = transform;
    if (intent.opacity != current.opacity && !in_range(intent.opacity, 0, 1)) return;
    transform.position = {intent.x, intent.y};
    // Degrees shown for the radians held need not turn back into the same radians.
    if (intent.rotation_degrees != to_degrees(double{current.rotation}))
        transform.rotation = static_cast<float>(to_radians(intent.rotation_degrees));
    transform.opacity = intent.opacity;
    if (!std::isfinite(transform.rotation) || transform == current) return;
    edit.record(EditProject{target->project, SetEntityTransform{target->entity, transform}});
}

} // namespace corvane::editor
