#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/entity.hpp"
#include "corvane_document/types/text_animation.hpp"

/// The enumerations that scripts spell differently from files. All others use the document's own word tables.
namespace corvane::intent {

inline constexpr auto script_text_transition_words = word_table<document::TextTransitionKind>({
    {document::TextTransitionKind::Fade, "fade"},
    {document::TextTransitionKind::Blur, "blur"},
    {document::TextTransitionKind::MaskSlide, "mask_slide"},
    {document::TextTransitionKind::BlurSlide, "blur_slide"},
    {document::TextTransitionKind::AppearFromTop, "from_top"},
    {document::TextTransitionKind::AppearFromBottom, "from_bottom"},
});

/// A 3D transform gizmo works in the object's own axes (true) or in the scene's.
inline constexpr auto spatial_transform_space_words = word_table<bool>({
    {true, "local"},
    {false, "global"},
});

/// Whether an object on a motion path turns with the path (true) or keeps its rotation.
inline constexpr auto motion_path_orientation_words = word_table<bool>({
    {false, "fixed"},
    {true, "follow_tangent"},
});

inline constexpr auto script_image_format_words = word_table<document::ImageFormat>({
    {document::ImageFormat::Png, "png"},
    {document::ImageFormat::Jpeg, "jpeg"},
    {document::ImageFormat::Gif, "gif"},
    {document::ImageFormat::Bmp, "bmp"},
    {document::ImageFormat::WebP, "webp"},
});

} // namespace corvane::intent
