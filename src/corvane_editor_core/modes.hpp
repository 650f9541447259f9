#pragma once

#include "corvane_base/word_table.hpp"

#include <cstdint>

/// The settings that say how the editor works, with their spellings in scripts and in the preferences file.
namespace corvane::editor_core {

enum class EditorMode : std::uint8_t { Edit, Animate };
inline constexpr auto editor_mode_words = word_table<EditorMode>({
    {EditorMode::Edit, "edit"},
    {EditorMode::Animate, "animate"},
});

enum class Tool : std::uint8_t { Cursor, Hand, Pen };
inline constexpr auto tool_words = word_table<Tool>({
    {Tool::Cursor, "cursor"},
    {Tool::Hand, "hand"},
    {Tool::Pen, "pen"},
});

/// What dragging an object does in the 3D view.
enum class SpatialGizmoMode : std::uint8_t { Select, Translate, Rotate, Scale };
inline constexpr auto spatial_gizmo_mode_words = word_table<SpatialGizmoMode>({
    {SpatialGizmoMode::Select, "select"},
    {SpatialGizmoMode::Translate, "translate"},
    {SpatialGizmoMode::Rotate, "rotate"},
    {SpatialGizmoMode::Scale, "scale"},
});

enum class Theme : std::uint8_t { Dark, Light };
inline constexpr auto theme_words = word_table<Theme>({
    {Theme::Dark, "dark"},
    {Theme::Light, "light"},
});

enum class Language : std::uint8_t { English, Spanish, French, German };
inline constexpr auto language_words = word_table<Language>({
    {Language::English, "en"},
    {Language::Spanish, "es"},
    {Language::French, "fr"},
    {Language::German, "de"},
});

} // namespace corvane::editor_core
