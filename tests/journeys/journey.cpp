#include "journey.hpp"

#include "corvane/app/showcase_loading.hpp"
#include "corvane/frame/export_effects.hpp"
#include "corvane/frame/frame_update.hpp"
#include "corvane/frame/platform_effects.hpp"
#include "corvane_ui/view/widget_id.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include <thread>

namespace corvane::journeys {
namespace {

/// The frames of a journey follow each other at the display's rate.
constexpr double frame_seconds = 1.0 / 60;
constexpr std::chrono::seconds showcase_wait{30};
/// Far enough for a wheel to bring any tile of the hub into view.
constexpr int max_scroll_steps = 120;
constexpr float scroll_step = -120;

shell::StartupFolders folders_in(const std::filesystem::path& home) {
    const shell::EnvironmentLookup environment = [home](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return home.string();
        return std::nullopt;
    };
    return {.current = shell::user_folders("lumenfold", environment),
            .legacy = shell::user_folders("corvane", environment)};
}

ui::UiVec2 middle(const ui::UiRect& rect) { return {(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2}; }

} // namespace

void ScriptedPlatform::show_error(std::string_view title, std::string_view message) {
    errors.push_back({std::string(title), std::string(message)});
}

bool ScriptedPlatform::ask_yes_or_no(std::string_view title, std::string_view, window::Answer on_enter) {
    questions.emplace_back(title);
    enter_answers.push_back(on_enter);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::filesystem::path> ScriptedPlatform::choose_file_to_open(const window::FileDialog& dialog) {
    dialogs.push_back(dialog);
    if (files.empty()) return std::nullopt;
    std::filesystem::path chosen = files.front();
    files.pop_front();
    return chosen;
}

std::optional<std::filesystem::path> ScriptedPlatform::choose_file_to_save(const window::FileDialog& dialog) {
    dialogs.push_back(dialog);
    if (while_saving) while_saving();
    if (files.empty()) return std::nullopt;
    std::filesystem::path chosen = files.front();
    files.pop_front();
    // As the real dialog does, before it would ask about replacing the file.
    if (!chosen.has_extension() && !dialog.filters.empty() && !dialog.filters.front().extensions.empty())
        chosen += "." + dialog.filters.front().extensions.front();
    return chosen;
}

Result<> ScriptedPlatform::write_clipboard_text(std::string_view text) {
    clipboard = text;
    return {};
}

Journey::Journey() : app(shell::build_app_state(std::nullopt, std::nullopt, folders_in(home.path()))) {
    app.platform = platform;
}

Journey::Journey(const std::filesystem::path& home_folder)
    : app(shell::build_app_state(std::nullopt, std::nullopt, folders_in(home_folder))) {
    app.platform = platform;
}

const shell::EditorFrameOutput& Journey::frame() {
    time_ += frame_seconds;
    app.frame_input.time = time_;
    auto output = shell::run_editor_frame(app, fonts, viewport, 1);
    app.frame_input.events.clear();
    if (!output)
        ADD_FAILURE() << "editor frame failed: " << editor::format_editor_frame_error(output.error());
    else
        last_ = std::move(*output);
    if (!last_) last_.emplace();
    for (const editor::PlatformEffect& effect : last_->platform_effects) {
        const bool network = std::holds_alternative<editor::effect::FetchFontCatalog>(effect) ||
                             std::holds_alternative<editor::effect::DownloadWebFont>(effect);
        if (!network || reach_network) shell::perform_platform_effect(app, effect);
    }
    shell::keep_preferences_current(app);
    return *last_;
}

void Journey::settle(int limit) {
    for (int i = 0; i < limit; ++i)
        if (!frame().redraw_needed) return;
}

void Journey::in_each_language(std::span<const Worded> texts, const std::function<void(std::string_view)>& check) {
    for (const auto& [language, text] : texts) {
        app.editor.settings.language = language;
        settle();
        check(text);
    }
}

void Journey::wait_for_showcase() {
    const auto until = std::chrono::steady_clock::now() + showcase_wait;
    while (app.showcase_loader && std::chrono::steady_clock::now() < until) {
        shell::take_showcase_projects(app);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(app.showcase_loader, nullptr) << "the showcase documents did not arrive";
    settle();
}

const ui::AccessibilityNode* Journey::scroll_to(std::string_view id) {
    for (int step = 0; step < max_scroll_steps && !find(id); ++step) {
        queue(ui::input::PointerMoved{{900, 400}});
        queue(ui::input::Scroll{{0, scroll_step}});
        frame();
    }
    settle();
    return find(id);
}

void Journey::wheel(ui::UiVec2 position, float delta) {
    queue(ui::input::PointerMoved{position});
    queue(ui::input::Scroll{{0, delta}});
    frame();
}

const ui::AccessibilityNode* Journey::wheel_to_label(ui::UiVec2 position, std::string_view label) {
    for (int step = 0; step < max_scroll_steps && !find_label(label); ++step) {
        queue(ui::input::PointerMoved{position});
        queue(ui::input::Scroll{{0, scroll_step}});
        frame();
    }
    settle();
    return find_label(label);
}

const ui::AccessibilityNode* Journey::find(std::string_view id) const {
    if (!last_) return nullptr;
    const ui::WidgetId widget = ui::WidgetId::named(id);
    for (const ui::AccessibilityNode& node : last_->accessibility.nodes)
        if (node.id == widget) return &node;
    return nullptr;
}

const ui::AccessibilityNode* Journey::find_label(std::string_view label) const {
    if (!last_) return nullptr;
    for (const ui::AccessibilityNode& node : last_->accessibility.nodes)
        if (node.label == label && node.role != ui::AccessibilityRole::Label) return &node;
    // A control whose text says less than its tooltip, as "Animate" beside "Animate objects", is found by either.
    for (const ui::AccessibilityNode& node : last_->accessibility.nodes)
        if (node.description == label) return &node;
    return nullptr;
}

std::string Journey::script_error() const {
    const ui::AccessibilityNode* error = find("corvane.script_error");
    return error ? error->label : std::string();
}

std::vector<std::string> Journey::labels() const {
    std::vector<std::string> found;
    if (last_)
        for (const ui::AccessibilityNode& node : last_->accessibility.nodes)
            if (!node.label.empty()) found.push_back(node.label);
    return found;
}

float colour_difference(ui::Rgba a, ui::Rgba b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

ui::Rgba Journey::fill_of(const ui::AccessibilityNode& control) const {
    constexpr float same_width = 1;
    if (last_)
        for (const ui::DrawPrimitive& primitive : last_->ui.primitives)
            if (const auto* shape = std::get_if<ui::ShapePrimitive>(&primitive);
                shape && shape->rect.contains(control.bounds.center()) &&
                std::abs(shape->rect.width() - control.bounds.width()) < same_width)
                return shape->fill;
    return ui::transparent;
}

std::vector<std::string> Journey::texts_in(const ui::AccessibilityNode& control) const {
    std::vector<std::string> found;
    if (last_)
        for (const ui::DrawPrimitive& primitive : last_->ui.primitives)
            if (const auto* text = std::get_if<ui::TextPrimitive>(&primitive);
                text && control.bounds.contains(text->rect.center()))
                found.push_back(text->text);
    return found;
}

void Journey::click_node(const ui::AccessibilityNode* node, std::string_view name) {
    if (!node) {
        std::string shown;
        for (const std::string& label : labels()) shown += " [" + label + "]";
        ADD_FAILURE() << "nothing to click named " << name << "; shown:" << shown;
        return;
    }
    click_at(middle(node->bounds));
}

void Journey::click(std::string_view id) {
    if (!last_) frame();
    click_node(find(id), id);
}

void Journey::click_label(std::string_view label) {
    if (!last_) frame();
    click_node(find_label(label), label);
}

void Journey::add_primitive(std::string_view kind) {
    click("primitive.trigger");
    click(fmt::format("primitive.{}", kind));
}

void Journey::click_at(ui::UiVec2 position) {
    queue(ui::input::PointerMoved{position});
    frame();
    queue(ui::input::PointerButton{ui::PointerButtonKind::Left, position, ui::PressState::Pressed});
    frame();
    queue(ui::input::PointerButton{ui::PointerButtonKind::Left, position, ui::PressState::Released});
    settle();
}

void Journey::quick_click_at(ui::UiVec2 position) {
    queue(ui::input::PointerMoved{position});
    frame();
    queue(ui::input::PointerButton{ui::PointerButtonKind::Left, position, ui::PressState::Pressed});
    queue(ui::input::PointerButton{ui::PointerButtonKind::Left, position, ui::PressState::Released});
    settle();
}

void Journey::drag(ui::UiVec2 from, ui::UiVec2 to, ui::PointerButtonKind button) {
    constexpr int steps = 6;
    queue(ui::input::PointerMoved{from});
    frame();
    queue(ui::input::PointerButton{button, from, ui::PressState::Pressed});
    frame();
    for (int step = 1; step <= steps; ++step) {
        const float t = static_cast<float>(step) / steps;
        queue(ui::input::PointerMoved{{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
        frame();
    }
    queue(ui::input::PointerButton{button, to, ui::PressState::Released});
    settle();
}

void Journey::type(std::string_view text) {
    queue(ui::input::Text{std::string(text)});
    settle();
}

void Journey::paste(std::string_view text) {
    queue(ui::input::Paste{std::string(text)});
    settle();
}

void Journey::key(ui::KeyKind kind, std::string text, ui::ModifierFlags modifiers) {
    queue(ui::input::Key{{kind, text}, modifiers, ui::PressState::Pressed});
    queue(ui::input::Key{{kind, std::move(text)}, modifiers, ui::PressState::Released});
    settle();
}

void Journey::shortcut(char character, bool shift) {
    key(ui::KeyKind::Character, std::string(1, character), {.control = true, .shift = shift});
}

void Journey::finish_export() {
    for (int attempt = 0; attempt < 6000 && app.export_job; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        shell::take_export_events(app);
    }
    if (app.export_job) ADD_FAILURE() << "the export did not end";
    settle();
}

const editor::ExportStatus& Journey::export_to(std::string_view button, std::string_view name) {
    platform->files.push_back(home / std::string(name));
    click_label(button);
    finish_export();
    return app.editor.export_status;
}

void Journey::retype(std::string_view field, std::string_view text) {
    if (find(field))
        click(field);
    else
        click_label(field);
    key(ui::KeyKind::Character, "a", {.control = true});
    type(text);
}

void Journey::enter_value(std::string_view field, std::string_view text) {
    retype(field, text);
    key(ui::KeyKind::Enter);
}

} // namespace corvane::journeys
