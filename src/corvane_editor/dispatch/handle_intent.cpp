#include "corvane_editor/dispatch/handle_intent.hpp"

#include "corvane_editor/dispatch/unhandled_intents.hpp"
#include "corvane_editor/handlers/animation_presets.hpp"
#include "corvane_editor/handlers/application_intents.hpp"
#include "corvane_editor/handlers/arrangement.hpp"
#include "corvane_editor/handlers/auto_key.hpp"
#include "corvane_editor/handlers/clip_clipboard.hpp"
#include "corvane_editor/handlers/clip_groups.hpp"
#include "corvane_editor/handlers/clip_timing.hpp"
#include "corvane_editor/handlers/components.hpp"
#include "corvane_editor/handlers/document_intents.hpp"
#include "corvane_editor/handlers/easing_patterns.hpp"
#include "corvane_editor/handlers/effects.hpp"
#include "corvane_editor/handlers/entity_properties.hpp"
#include "corvane_editor/handlers/export_requests.hpp"
#include "corvane_editor/handlers/group_masks.hpp"
#include "corvane_editor/handlers/grouping.hpp"
#include "corvane_editor/handlers/keyframes.hpp"
#include "corvane_editor/handlers/layer_clipboard.hpp"
#include "corvane_editor/handlers/layer_order.hpp"
#include "corvane_editor/handlers/layer_selection.hpp"
#include "corvane_editor/handlers/motion_presets.hpp"
#include "corvane_editor/handlers/new_objects.hpp"
#include "corvane_editor/handlers/path_morph.hpp"
#include "corvane_editor/handlers/playback_commands.hpp"
#include "corvane_editor/handlers/project_generation.hpp"
#include "corvane_editor/handlers/project_intents.hpp"
#include "corvane_editor/handlers/property_animations.hpp"
#include "corvane_editor/handlers/scene_tree.hpp"
#include "corvane_editor/handlers/shape_properties.hpp"
#include "corvane_editor/handlers/templates.hpp"
#include "corvane_editor/handlers/text_interpolation.hpp"
#include "corvane_editor/handlers/text_motion.hpp"
#include "corvane_editor/handlers/three_d_properties.hpp"
#include "corvane_editor/operations/paste.hpp"
#include "corvane_intent/intent.hpp"

#include <fmt/format.h>

namespace corvane::editor {
namespace {

using intent::ModeGate;

template <class Kind>
concept Handled = requires(const Kind& kind, EditContext& edit) {
    handle(kind, edit);
};

// Unused while every kind has its handler.
[[maybe_unused]] void refuse_unhandled(std::string_view type, EditContext& edit) {
    edit.notice("editor", notice_error, fmt::format("“{}” is not available in this version", type));
}

template <class Kind>
void route(const Kind& kind, EditContext& edit) {
    static_assert(Handled<Kind> != UnhandledIntents::contains<Kind>,
                  "an intent kind is either handled or listed as unhandled, never both or neither");
    if constexpr (Handled<Kind>) {
        handle(kind, edit);
    } else {
        refuse_unhandled(Kind::type.name, edit);
    }
}

bool creates_project(const intent::Intent& intent) {
    return intent.get_if<intent::CreateProject>() || intent.get_if<intent::CreateProjectWithSize>();
}

} // namespace

bool passes_mode_gate(const EditorApplication& app, const intent::Intent& intent) {
    // The hub can be reached from animate mode, and creating a project there starts a new document.
    if (app.hub.visible && creates_project(intent)) return true;
    switch (intent::mode_gate(intent)) {
    case ModeGate::Always: return true;
    case ModeGate::Edit: return app.settings.mode == editor_core::EditorMode::Edit;
    case ModeGate::Animate: return app.settings.mode == editor_core::EditorMode::Animate;
    }
    return false;
}

void handle_intent(EditorApplication& app, intent::Intent intent, FrameCommands& commands) {
    if (!passes_mode_gate(app, intent)) return;
    EditContext edit(app, commands);
    std::visit([&](const auto& family) { std::visit([&](const auto& kind) { route(kind, edit); }, family); },
               intent.family);
}

} // namespace corvane::editor
