#pragma once

#include "corvane_document/types/text.hpp"
#include "corvane_text_layout/text_layout_context.hpp"
#include "corvane_vector/scene.hpp"

namespace corvane::renderer {

/// Draws a text in its box's own coordinates, as a texture of it shows it: with its reveal and the motion of its
/// units. A scene alone cannot blur, so blurred units are drawn sharp.
void encode_text_surface(vector::SceneBuilder& scene, const document::TextEntity& text,
                         text_layout::TextLayoutContext& context);

} // namespace corvane::renderer
