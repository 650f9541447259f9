#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/values.hpp"
#include "corvane_intent/intent_type.hpp"

#include <cstdint>
#include <string>
#include <variant>

namespace corvane::intent {

enum class BackgroundKind : std::uint8_t { Solid, LinearGradient };
inline constexpr auto background_kind_words = word_table<BackgroundKind>({
    {BackgroundKind::Solid, "solid"},
    {BackgroundKind::LinearGradient, "linear_gradient"},
});

struct CreateProject {
    static constexpr IntentType type{"create_project", ModeGate::Edit};
};

struct CreateProjectWithSize {
    static constexpr IntentType type{"create_project_with_size", ModeGate::Edit};
    std::string name;
    float width = 0;
    float height = 0;
};

struct CreateMark {
    static constexpr IntentType type{"create_mark", ModeGate::Edit};
};

struct SetProjectName {
    static constexpr IntentType type{"set_project_name", ModeGate::Edit};
    Reference project;
    std::string name;
};

struct SetProjectSize {
    static constexpr IntentType type{"set_project_size", ModeGate::Edit};
    Reference project;
    float width = 0;
    float height = 0;
};

struct SetProjectBackground {
    static constexpr IntentType type{"set_project_background", ModeGate::Edit};
    Reference project;
    BackgroundKind kind{};
    document::Color start{};
    document::Color end{};
    float angle_degrees = 0;
};

struct SelectProject {
    static constexpr IntentType type{"select_project", ModeGate::Always};
    Reference project;
};

struct SelectCamera3d {
    static constexpr IntentType type{"select_camera_3d", ModeGate::Always};
    Reference project;
};

struct SelectLight3d {
    static constexpr IntentType type{"select_light_3d", ModeGate::Always};
    Reference project;
    Reference light;
};

struct SelectEntity {
    static constexpr IntentType type{"select_entity", ModeGate::Always};
    Reference project;
    Reference entity;
};

/// Intents that create, change and select projects and marks.
using ProjectIntent = std::variant<CreateProject, CreateProjectWithSize, CreateMark, SetProjectName, SetProjectSize,
                                   SetProjectBackground, SelectProject, SelectCamera3d, SelectLight3d, SelectEntity>;

} // namespace corvane::intent
