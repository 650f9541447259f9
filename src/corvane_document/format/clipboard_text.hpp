#pragma once

#include "corvane_document/fragment/animation_fragment.hpp"
#include "corvane_document/fragment/fragment_error.hpp"
#include "corvane_document/types/document_fragment.hpp"
#include "corvane_json/error.hpp"

#include <string>
#include <string_view>

namespace corvane::document {

/// As much as a project file may hold.
inline constexpr std::size_t max_fragment_text_bytes = 512 * 1024 * 1024;

/// The text that a copy puts on the clipboard, if the fragment is valid.
FragmentResult<std::string> export_fragment_json(const DocumentFragment& fragment);
/// What a paste makes of a text: a valid fragment of the current version, whose effect ids are unique.
FragmentResult<DocumentFragment> parse_fragment_json(std::string_view text);

/// The text that a copy of clips puts on the clipboard, if they are valid and a paste would take that much.
Result<std::string, AnimationFragmentError> export_animation_fragment_json(const AnimationFragment& fragment);
/// What a paste makes of a text: valid clips of the right kind and version.
Result<AnimationFragment, AnimationFragmentError> parse_animation_fragment_json(std::string_view text);

// The reading step of each paste alone: records run their own checks, but the whole is not validated.

Result<DocumentFragment, json::Error> read_document_fragment_from_text(std::string_view text);
Result<AnimationFragment, json::Error> parse_animation_fragment(std::string_view text);

} // namespace corvane::document
