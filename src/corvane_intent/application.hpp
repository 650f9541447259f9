#pragma once

#include "corvane_editor_core/modes.hpp"
#include "corvane_intent/intent_type.hpp"

#include <variant>

namespace corvane::intent {

struct Undo {
    static constexpr IntentType type{"undo", ModeGate::Always};
};

struct Redo {
    static constexpr IntentType type{"redo", ModeGate::Always};
};

/// Ends a continuous edit, such as a slider drag, so that it becomes one undo step.
struct CommitEdit {
    static constexpr IntentType type{"commit_edit", ModeGate::Always};
};

/// The pen is the one tool that needs edit mode; `mode_gate` knows.
struct SetTool {
    static constexpr IntentType type{"set_tool", ModeGate::Always};
    editor_core::Tool tool{};
};

struct SetSpatialGizmoMode {
    static constexpr IntentType type{"set_spatial_gizmo_mode", ModeGate::Always};
    editor_core::SpatialGizmoMode mode{};
};

struct SetSpatialTransformSpace {
    static constexpr IntentType type{"set_spatial_transform_space", ModeGate::Always};
    bool local = false;
};

struct SetSpatialHelpersVisible {
    static constexpr IntentType type{"set_spatial_helpers_visible", ModeGate::Always};
    bool visible = false;
};

struct SetEditorMode {
    static constexpr IntentType type{"set_editor_mode", ModeGate::Always};
    editor_core::EditorMode mode{};
};

struct ToggleTheme {
    static constexpr IntentType type{"toggle_theme", ModeGate::Always};
};

struct SetLanguage {
    static constexpr IntentType type{"set_language", ModeGate::Always};
    editor_core::Language language{};
};

struct StartWindowDrag {
    static constexpr IntentType type{"start_window_drag", ModeGate::Always};
};

struct ShowProjectHub {
    static constexpr IntentType type{"show_project_hub", ModeGate::Always};
};

struct HideProjectHub {
    static constexpr IntentType type{"hide_project_hub", ModeGate::Always};
};

/// Intents that change how the editor works, not what the document holds.
using ApplicationIntent = std::variant<Undo, Redo, CommitEdit, SetTool, SetSpatialGizmoMode, SetSpatialTransformSpace,
                                       SetSpatialHelpersVisible, SetEditorMode, ToggleTheme, SetLanguage,
                                       StartWindowDrag, ShowProjectHub, HideProjectHub>;

} // namespace corvane::intent
