#pragma once

#include "corvane_base/geometry/affine.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_document/import/import_report.hpp"
#include "corvane_document/types/entity.hpp"
#include "corvane_json/value.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Figma's paints, strokes, effects and blend modes as the document's. A gradient's handles are fractions of the
// node's box; `node_to_geometry` takes the node's own space to the space of the shape's geometry.
namespace corvane::import_figma {

/// Notes one outcome about the node being converted.
using Note = std::function<void(document::ImportOutcome, std::string_view code, std::string message)>;

/// The visible paints of a list, bottom first, at most `max_paints`.
std::vector<json::Value> visible_paints(json::Value paints, const Note& note);

std::optional<document::Color> color_of(json::Value color, double opacity = 1);

/// A solid or gradient paint as a fill; none for image paints and unreadable ones.
std::optional<document::WireFill> fill_of_paint(json::Value paint, double width, double height,
                                                const Affine& node_to_geometry, const Note& note);

/// The stroke of a node from its `strokes` and stroke properties; none when it draws no stroke.
std::optional<document::WireStroke> stroke_of(json::Value node, const Note& note);

std::vector<document::WireEffectInstance> effects_of(json::Value node, IdSource& ids, const Note& note);

/// The blend mode of a layer; normal, with a note, for the ones the document lacks.
document::BlendMode blend_mode_of(json::Value node, const Note& note);

} // namespace corvane::import_figma
