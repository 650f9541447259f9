#pragma once

#include "corvane_document/types/entity.hpp"

namespace corvane::bench {

/// The large white headline that the scene and the glow measurements light up, without effects of its own.
inline document::Entity glowing_headline_text() {
    document::TextEntity title;
    title.content = "Make it glow";
    title.style.font_size = 160;
    title.style.line_height = 192;
    title.style.fill = {1, 1, 1, 1};
    title.sizing = document::TextSizing::FitContent;
    document::Entity text = document::new_text_entity(std::move(title));
    text.transform.position = {420, 420};
    return text;
}

} // namespace corvane::bench
