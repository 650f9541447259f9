#include "journey.hpp"

#include "corvane_base/file.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_editor/state/editor_application.hpp"
#include "corvane_editor_canvas/entity_geom/screen_geometry.hpp"
#include "corvane_editor_canvas/picking/chrome_hit_test.hpp"
#include "corvane_image/png_encoder.hpp"
#include "corvane_media/media_files.hpp"
#include "corvane_project_store/project_file.hpp"
#include "corvane_templates/builtins.hpp"
#include "support/cube_model.hpp"
#include "support/mutation.hpp"
#include "support/rich_document.hpp"
#include "support/scene_difference.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <variant>

// A seeded run of pointer moves, clicks, drags, wheels and keys over the showcase documents, aimed often at the
// widgets the panels show, the menus, the text fields, the timeline, the buttons over each project and the entities
// on the canvas. It goes through every showcase piece in a shuffled order and, between them, through documents made
// as a person makes them: one from a template, one of imported drawings, pictures, models and media, two linked
// projects, and a document with every kind of record opened from its file. Now and then the next file dialog is
// answered with one of those files. Every so often the run checks that no frame and no script failed, that the
// document saves and opens again unchanged, and that undoing and redoing brings it back.
//
// LUMENFOLD_RANDOM_EVENTS sets how many input events it sends (a few thousand by default) and LUMENFOLD_RANDOM_SEED
// the seed; a failure names the seed and the latest actions, which replay exactly.
namespace corvane::journeys {
namespace {

using ui::UiVec2;

constexpr std::size_t default_events = 3000;
constexpr std::uint64_t default_seed = 25;
/// Input events between two checks.
constexpr std::size_t check_every = 250;
/// Input events before the run goes back to the hub for another showcase piece.
constexpr std::size_t piece_every = 1500;
/// The latest actions that a failure shows.
constexpr std::size_t log_length = 40;

std::size_t environment_number(const char* name, std::size_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::stoull(value) : fallback;
}

bool interactive(const ui::AccessibilityNode& node) {
    using Role = ui::AccessibilityRole;
    return node.role != Role::Root && node.role != Role::Label && node.role != Role::Separator && !node.disabled &&
           node.bounds.x1 > node.bounds.x0 && node.bounds.y1 > node.bounds.y0;
}

/// What a person might type into a field or onto a text: numbers in and out of range, words, and other scripts.
constexpr std::array typed_texts{"0",     "1",       "-1",  "42",   "0.5",    "-0.001", "1e9", "100000", "abc",
                                 "Hello", " ",       "é",   "日本", "🙂",   "+",      "-",   ".",      "1,5",
                                 "%",     "#ff0000", "nan", "inf",  "999999", "1/3",    "x"};

/// The documents that the run makes itself between the showcase pieces.
enum class MadeDocument : std::uint8_t { RichDocument, Template, Imports, Linked };
/// A showcase piece by its slug, or a document the run makes.
using Stop = std::variant<std::string, MadeDocument>;

constexpr std::string_view badge_svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="90">
  <defs><linearGradient id="sky"><stop offset="0" stop-color="#1a4dff"/><stop offset="1" stop-color="#ff7a1a"/>
  </linearGradient></defs>
  <rect width="120" height="90" rx="12" fill="url(#sky)"/>
  <path d="M20 60 Q60 10 100 60" fill="none" stroke="#fff" stroke-width="6" stroke-dasharray="8 4"/>
  <text x="60" y="80" text-anchor="middle" font-size="14" fill="#fff">Badge</text>
</svg>)svg";

/// The files that the run's dialogs may be answered with: each kind the program imports, and a document.
struct RunFiles {
    std::filesystem::path drawing, picture, model, document;
    std::optional<std::filesystem::path> video, sound;

    std::vector<std::filesystem::path> all() const {
        std::vector<std::filesystem::path> files{drawing, picture, model, document};
        if (video) files.push_back(*video);
        if (sound) files.push_back(*sound);
        return files;
    }
};

RunFiles write_run_files(const corvane::test::ScratchFolder& home) {
    RunFiles files{.drawing = home.write("badge.svg", badge_svg),
                   .picture = home / "swatch.png",
                   .model = home / "cube.glb",
                   .document = home / "rich.lumenfold"};
    Bytes pixels;
    for (int at = 0; at < 48 * 32; ++at)
        pixels.insert(pixels.end(), {std::uint8_t(at % 48 * 5), std::uint8_t(at / 48 * 8), 180, 255});
    write_file_atomically(files.picture, image::encode_png(pixels, {48, 32}).value()).value();
    write_file_atomically(files.model, test::cube_glb()).value();
    const auto rich = document::decode_document_file(test::rich_document_text()).value();
    write_file_atomically(files.document,
                          bytes_of(project_store::encode_project_file(rich.scene, {}, files.document).value()))
        .value();
    if (test::run_command("command -v ffmpeg && command -v ffprobe").succeeded) {
        files.video = test::media_file("random-run.mp4", "-f lavfi -i testsrc=s=64x36:r=10:d=2 -c:v libx264 "
                                                         "-pix_fmt yuv420p");
        files.sound = test::media_file("tone.wav");
    }
    return files;
}

/// Letters that the canvas and the panels may take as keys of their own.
constexpr std::string_view key_letters = "vrtepoklnhsagdczxybmfij0123456789[]=-+ ";

class RandomInput {
public:
    RandomInput(Journey& journey, std::uint64_t seed, RunFiles files)
        : journey_(journey), random_(seed), files_(std::move(files)) {}

    std::size_t events = 0;
    std::size_t checks = 0;
    std::size_t pieces = 0;
    std::size_t saves = 0;
    std::size_t editor_saves = 0;
    std::size_t undo_checks = 0;
    std::size_t made = 0;
    /// Frames drawn with the 3D view open.
    std::size_t spatial_frames = 0;

    /// One action: a few input events, and the frames they take.
    void act() {
        switch (below(28)) {
        case 20: return click_chrome();
        case 21: return enter_3d_view();
        case 22: return drag_chrome();
        case 23: return timeline_gesture();
        case 24: return open_menu();
        case 25: return fill_field();
        case 26: return answer_next_dialog();
        case 27: return drag_slider();
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: return click_node();
        case 6:
        case 7:
        case 8: return click_entity();
        case 9: return drag_node();
        case 10:
        case 11: return drag_entity();
        case 12: return drag_anywhere();
        case 13: return wheel();
        case 14: return move_pointer();
        case 15: return type_text();
        case 16: return press_shortcut();
        case 17: return press_key();
        case 18: return switch_mode();
        default: return click_anywhere();
        }
    }

    /// Every showcase piece once in a shuffled order, with the documents the run makes among them.
    void plan_stops() {
        for (const auto& piece : journey_.app.editor.showcase_projects) stops_.emplace_back(piece.id);
        for (MadeDocument made :
             {MadeDocument::RichDocument, MadeDocument::Template, MadeDocument::Imports, MadeDocument::Linked})
            stops_.emplace_back(made);
        std::shuffle(stops_.begin(), stops_.end(), random_);
    }

    /// Goes on to the next document of the plan, and plans again after the last.
    void next_document() {
        if (stops_.empty()) plan_stops();
        if (stops_.empty()) return;
        const Stop stop = stops_.front();
        stops_.pop_front();
        if (const auto* slug = std::get_if<std::string>(&stop)) return open_piece(*slug);
        make_document(std::get<MadeDocument>(stop));
    }

    /// Goes back to the hub and opens a showcase piece from its tile, `slug`'s or any.
    void open_piece(std::optional<std::string> slug = std::nullopt) {
        const auto& showcase = journey_.app.editor.showcase_projects;
        if (showcase.empty() || !go_to_hub()) return;
        if (!slug) slug = showcase[below(showcase.size())].id;
        note(fmt::format("open piece {}", *slug));
        const std::string tile = "hub.showcase." + *slug + ".preview";
        if (!journey_.scroll_to(tile)) return;
        answer_questions();
        journey_.click(tile);
        ++pieces;
    }

    /// Opens a file from the hub; whether the editor shows it.
    bool open_file(const std::filesystem::path& path) {
        if (!go_to_hub()) return false;
        note(fmt::format("open {}", path.filename().string()));
        choose_through(path, {"Open project"});
        return !journey_.app.editor.hub.visible;
    }

    /// Checks the state the run has reached; false when it found a fault, which it has reported.
    bool check() {
        ++checks;
        release_everything();
        if (testing::Test::HasFailure()) return failed("a frame failed");
        if (const ui::AccessibilityNode* error = journey_.find("corvane.script_error"); error && !script_error_)
            script_error_ = error->label;
        if (script_error_) return failed("a script failed: " + *script_error_);
        for (; errors_seen_ < journey_.platform->errors.size(); ++errors_seen_) {
            const auto& error = journey_.platform->errors[errors_seen_];
            note(fmt::format("error shown: {}: {}", error.title, error.message));
        }
        if (!saves_and_reopens()) return false;
        if (checks % 4 == 0 && !saves_and_opens_in_the_editor()) return false;
        return undoes_and_redoes();
    }

    /// Every action is printed as it is taken, for finding the few that make a fault.
    bool verbose = false;

    void note(std::string action) {
        if (verbose) std::fprintf(stderr, "%zu: %s\n", events, action.c_str());
        log_.push_back(fmt::format("{}: {}", events, std::move(action)));
        if (log_.size() > log_length) log_.pop_front();
    }

    std::string log() const {
        std::string text;
        for (const std::string& line : log_) text += "\n  " + line;
        return text;
    }

private:
    std::size_t below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }
    float between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    bool chance(int one_in) { return below(one_in) == 0; }

    void send(ui::InputEvent event) {
        journey_.app.frame_input.events.push_back(std::move(event));
        ++events;
    }
    /// The label over the panels shows a failed script for as long as it fails, which may be a single frame.
    void frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            journey_.frame();
            spatial_frames += journey_.app.editor.canvas.spatial_view.has_value();
            if (const ui::AccessibilityNode* error = journey_.find("corvane.script_error"); error && !script_error_)
                script_error_ = fmt::format("{}, from event {} on", error->label, events);
        }
    }

    UiVec2 anywhere() { return {between(0, journey_.viewport.x), between(0, journey_.viewport.y)}; }

    const ui::AccessibilityNode* some_node() {
        std::vector<const ui::AccessibilityNode*> shown;
        for (const ui::AccessibilityNode& node : journey_.last().accessibility.nodes)
            if (interactive(node)) shown.push_back(&node);
        return shown.empty() ? nullptr : shown[below(shown.size())];
    }

    UiVec2 inside(const ui::UiRect& rect) {
        if (chance(2)) return {(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2};
        return {between(rect.x0, std::max(rect.x0 + 1, rect.x1)), between(rect.y0, std::max(rect.y0 + 1, rect.y1))};
    }

    /// A point on an entity of a shown project, its corners and edges among them; anywhere when there is none.
    UiVec2 on_entity() {
        const auto& views = journey_.last().canvas_views;
        const auto& projects = journey_.scene().projects;
        if (views.empty() || projects.empty() || journey_.app.editor.hub.visible) return anywhere();
        const auto& [project_id, project] = projects.entry_at(below(projects.size()));
        if (project.entities.empty()) return anywhere();
        const document::EntityID entity = project.entities.keys()[below(project.entities.size())];
        const ui::UiRect& clip = views.front().clip;
        const document::Position centre{(clip.x0 + clip.x1) / 2, (clip.y0 + clip.y1) / 2};
        const auto bounds =
            editor_canvas::selection_screen_bounds(project, entity, journey_.app.editor.canvas.view, centre);
        if (!bounds || !std::isfinite(bounds->min_x) || !std::isfinite(bounds->max_y)) return anywhere();
        const ui::UiRect rect{bounds->min_x, bounds->min_y, bounds->max_x, bounds->max_y};
        if (chance(4)) {
            // A handle: a corner or the middle of an edge of the selection box.
            const std::array xs{rect.x0, (rect.x0 + rect.x1) / 2, rect.x1};
            const std::array ys{rect.y0, (rect.y0 + rect.y1) / 2, rect.y1};
            return {xs[below(3)], ys[below(3)]};
        }
        return inside(rect);
    }

    ui::ModifierFlags some_modifiers() {
        ui::ModifierFlags modifiers;
        if (chance(6)) modifiers.shift = true;
        if (chance(8)) modifiers.control = true;
        if (chance(10)) modifiers.alt = true;
        return modifiers;
    }

    void press(UiVec2 at, ui::PointerButtonKind button, ui::ModifierFlags modifiers) {
        journey_.app.frame_input.modifiers = modifiers;
        send(ui::input::PointerMoved{at});
        if (chance(2)) frames(1);
        send(ui::input::PointerButton{button, at, ui::PressState::Pressed});
        frames(1);
    }
    void release(UiVec2 at, ui::PointerButtonKind button) {
        send(ui::input::PointerButton{button, at, ui::PressState::Released});
        frames(1 + static_cast<int>(below(3)));
        journey_.app.frame_input.modifiers = {};
    }

    ui::PointerButtonKind some_button() {
        if (chance(12)) return ui::PointerButtonKind::Right;
        if (chance(20)) return ui::PointerButtonKind::Middle;
        return ui::PointerButtonKind::Left;
    }

    void click(UiVec2 at, std::string_view what) {
        const ui::PointerButtonKind button = some_button();
        const ui::ModifierFlags modifiers = some_modifiers();
        const bool twice = chance(6);
        note(fmt::format("click {} at ({:.0f}, {:.0f}) button {} shift {} control {} alt {}{}", what, at.x, at.y,
                         static_cast<int>(button), modifiers.shift, modifiers.control, modifiers.alt,
                         twice ? " twice" : ""));
        press(at, button, modifiers);
        release(at, button);
        if (twice) {
            press(at, button, modifiers);
            release(at, button);
        }
    }

    void drag(UiVec2 from, UiVec2 to, std::string_view what) {
        const ui::PointerButtonKind button = chance(10) ? ui::PointerButtonKind::Middle : ui::PointerButtonKind::Left;
        const ui::ModifierFlags modifiers = some_modifiers();
        const int steps = 1 + static_cast<int>(below(8));
        const bool escape = chance(15);
        note(fmt::format("drag {} from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}) in {} button {} shift {} control {} "
                         "alt {}{}",
                         what, from.x, from.y, to.x, to.y, steps, static_cast<int>(button), modifiers.shift,
                         modifiers.control, modifiers.alt, escape ? " escaped" : ""));
        press(from, button, modifiers);
        for (int step = 1; step <= steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            send(ui::input::PointerMoved{{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
            if (escape && step == steps / 2 + 1) {
                send(ui::input::Key{{ui::KeyKind::Escape, {}}, {}, ui::PressState::Pressed});
                send(ui::input::Key{{ui::KeyKind::Escape, {}}, {}, ui::PressState::Released});
            }
            frames(1);
        }
        release(to, button);
    }

    void click_node() {
        if (const ui::AccessibilityNode* node = some_node())
            click(inside(node->bounds), fmt::format("node {}", node->label));
        else
            click_anywhere();
    }
    void click_entity() { click(on_entity(), "entity"); }
    void click_anywhere() { click(anywhere(), "anywhere"); }

    void drag_node() {
        const ui::AccessibilityNode* node = some_node();
        if (!node) return drag_anywhere();
        const UiVec2 from = inside(node->bounds);
        // Along a slider, or out of a panel onto the canvas, as a preset is dropped.
        const UiVec2 to = chance(2) ? UiVec2{from.x + between(-200, 200), from.y + between(-20, 20)} : on_entity();
        drag(from, to, fmt::format("node {}", node->label));
    }
    void drag_entity() {
        const UiVec2 from = on_entity();
        const UiVec2 to = chance(3) ? on_entity() : UiVec2{from.x + between(-150, 150), from.y + between(-150, 150)};
        drag(from, to, "entity");
    }
    void drag_anywhere() { drag(anywhere(), anywhere(), "anywhere"); }

    void wheel() {
        const UiVec2 at = chance(2) ? on_entity() : anywhere();
        const ui::ModifierFlags modifiers = some_modifiers();
        const UiVec2 delta{chance(4) ? between(-200, 200) : 0, between(-240, 240)};
        const bool lines = chance(2);
        note(fmt::format("wheel {} ({:.0f}, {:.0f}) at ({:.0f}, {:.0f}) control {} shift {}",
                         lines ? "lines" : "pixels", delta.x, delta.y, at.x, at.y, modifiers.control, modifiers.shift));
        journey_.app.frame_input.modifiers = modifiers;
        send(ui::input::PointerMoved{at});
        if (lines)
            send(ui::input::ScrollLines{delta});
        else
            send(ui::input::Scroll{delta});
        if (chance(8)) send(ui::input::Zoom{at, between(0.5f, 2.0f)});
        frames(1);
        journey_.app.frame_input.modifiers = {};
    }

    void move_pointer() {
        const UiVec2 at = chance(2) ? on_entity() : anywhere();
        note(fmt::format("move to ({:.0f}, {:.0f})", at.x, at.y));
        send(ui::input::PointerMoved{at});
        frames(1 + static_cast<int>(below(3)));
    }

    void key_stroke(ui::EditorKey key, ui::ModifierFlags modifiers) {
        journey_.app.frame_input.modifiers = modifiers;
        send(ui::input::Key{key, modifiers, ui::PressState::Pressed});
        send(ui::input::Key{std::move(key), modifiers, ui::PressState::Released});
        frames(1);
        journey_.app.frame_input.modifiers = {};
    }

    void type_text() {
        std::string text = typed_texts[below(typed_texts.size())];
        if (chance(3)) text += typed_texts[below(typed_texts.size())];
        const bool enter = chance(2);
        note(fmt::format("type '{}'{}", text, enter ? " and Enter" : ""));
        send(ui::input::Text{text});
        frames(1);
        if (enter) key_stroke({ui::KeyKind::Enter, {}}, {});
    }

    void press_shortcut() {
        static constexpr std::string_view letters = "zzzcvxdgagsoe[]";
        const char letter = letters[below(letters.size())];
        const bool shift = chance(3);
        // Save and open go to dialogs that the run answers with Cancel.
        note(fmt::format("shortcut Ctrl+{}{}", shift ? "Shift+" : "", letter));
        if (letter == 'v') {
            // The window hands the pasteboard over with the key.
            send(ui::input::Paste{journey_.platform->clipboard});
        }
        key_stroke({ui::KeyKind::Character, std::string(1, letter)}, {.control = true, .shift = shift});
    }

    void press_key() {
        static constexpr std::array kinds{ui::KeyKind::Tab,       ui::KeyKind::Enter,     ui::KeyKind::Space,
                                          ui::KeyKind::Escape,    ui::KeyKind::ArrowLeft, ui::KeyKind::ArrowRight,
                                          ui::KeyKind::ArrowUp,   ui::KeyKind::ArrowDown, ui::KeyKind::Home,
                                          ui::KeyKind::End,       ui::KeyKind::Backspace, ui::KeyKind::Delete,
                                          ui::KeyKind::Character, ui::KeyKind::Character, ui::KeyKind::Character};
        const ui::KeyKind kind = kinds[below(kinds.size())];
        std::string text;
        if (kind == ui::KeyKind::Character) text = std::string(1, key_letters[below(key_letters.size())]);
        const ui::ModifierFlags modifiers{.alt = chance(12), .shift = chance(5)};
        note(fmt::format("key {} '{}' shift {} alt {}", static_cast<int>(kind), text, modifiers.shift, modifiers.alt));
        key_stroke({kind, text}, modifiers);
        if (kind == ui::KeyKind::Character && !modifiers.alt) {
            // What the window system types for the key.
            send(ui::input::Text{modifiers.shift ? std::string(1, static_cast<char>(std::toupper(text[0]))) : text});
            frames(1);
        }
    }

    void switch_mode() {
        static constexpr std::array labels{"Animate objects", "Edit objects", "Play", "Pause", "Main menu"};
        const std::string_view label = labels[below(labels.size())];
        if (const ui::AccessibilityNode* node = journey_.find_label(label))
            click({(node->bounds.x0 + node->bounds.x1) / 2, (node->bounds.y0 + node->bounds.y1) / 2}, label);
        else if (chance(20))
            next_document();
    }

    /// Back to the hub through the main menu; whether it is shown.
    bool go_to_hub() {
        release_everything();
        // The menu button opens the menu or, when something else had it open, closes it.
        for (int attempt = 0; attempt < 2 && !journey_.app.editor.hub.visible; ++attempt) {
            if (const ui::AccessibilityNode* back = journey_.find_label("Back to hub"); back && !back->disabled) {
                journey_.click_label("Back to hub");
                break;
            }
            click_if_shown("Main menu");
            click_if_shown("Back to hub");
        }
        answer_questions();
        return journey_.app.editor.hub.visible;
    }

    bool click_if_shown(std::string_view label) {
        const ui::AccessibilityNode* node = journey_.find_label(label);
        if (!node || node->disabled) return false;
        journey_.click_label(label);
        return true;
    }

    /// Answers the next file dialog with `file` while the labels are clicked in turn.
    void choose_through(const std::filesystem::path& file, std::initializer_list<std::string_view> labels) {
        journey_.platform->files = {file};
        for (std::string_view label : labels)
            if (!click_if_shown(label)) break;
        journey_.settle();
        journey_.platform->files.clear();
    }

    /// A new empty project from the hub, left selected in the editor.
    bool new_project() {
        if (!go_to_hub() || !click_if_shown("New project") || !click_if_shown("Create")) return false;
        return !journey_.app.editor.hub.visible;
    }

    void make_document(MadeDocument kind) {
        ++made;
        switch (kind) {
        case MadeDocument::RichDocument:
            note("open the document with every record");
            if (go_to_hub()) choose_through(files_.document, {"Open project"});
            return;
        case MadeDocument::Template: {
            note("make a project from a template");
            if (!new_project()) return;
            click_if_shown("Main menu");
            click_if_shown("New");
            click_if_shown("From template…");
            // A gallery tile is labelled with its template's description.
            std::vector<std::string> shown;
            for (const templates::TemplatePackage& package : templates::builtin_templates())
                if (journey_.find_label(package.description)) shown.push_back(package.description);
            if (shown.empty()) return;
            click_if_shown(shown[below(shown.size())]);
            click_if_shown("Create project");
            return;
        }
        case MadeDocument::Imports:
            note("import a drawing, a picture, a model and media");
            if (!new_project()) return;
            choose_through(files_.drawing, {"Main menu", "Import", "SVG…"});
            choose_through(files_.picture, {"Main menu", "Import", "Image…"});
            choose_through(files_.model, {"Add 3D", "Import glTF / GLB"});
            if (files_.video) choose_through(*files_.video, {"Main menu", "Import", "Video or audio…"});
            if (files_.sound) choose_through(*files_.sound, {"Main menu", "Import", "Video or audio…"});
            return;
        case MadeDocument::Linked: {
            note("link a second project after the first");
            if (!new_project()) return;
            click_if_shown("Add");
            click_if_shown("Rectangle");
            const auto& views = journey_.last().canvas_views;
            if (views.empty()) return;
            const ui::UiRect& frame = views.front().rect;
            journey_.click_at({frame.x1 + 18, (frame.y0 + frame.y1) / 2});
            click_if_shown("Add");
            click_if_shown("Ellipse");
            return;
        }
        }
    }

    /// A point on the buttons and labels above a project's frame, or on the plus beside it.
    UiVec2 on_chrome() {
        const auto& views = journey_.last().canvas_views;
        if (views.empty() || journey_.app.editor.hub.visible) return anywhere();
        const ui::UiRect& frame = views[below(views.size())].rect;
        constexpr float button = 20, label_row = 14;
        const float row = frame.y0 - label_row;
        switch (below(4)) {
        case 0: return {frame.x1 + 18, (frame.y0 + frame.y1) / 2};
        case 1: return {frame.x0 + button / 2, row};
        case 2: return {frame.x1 - button * (0.5f + static_cast<float>(below(3))), row};
        default: return {between(frame.x0, std::max(frame.x0 + 1, frame.x1)), row};
        }
    }

    void click_chrome() { click(on_chrome(), "project chrome"); }

    /// The 3D button over a project with 3D content, which opens the 3D view; it stands one button further left in a
    /// chain.
    void enter_3d_view() {
        std::vector<const shell::CanvasView*> spatial;
        for (const shell::CanvasView& view : journey_.last().canvas_views)
            if (!view.project.entities_3d.empty()) spatial.push_back(&view);
        if (spatial.empty() || journey_.app.editor.hub.visible) return click_chrome();
        const ui::UiRect& frame = spatial[below(spatial.size())]->rect;
        constexpr float button = 20, label_row = 14;
        click({frame.x1 - button * (chance(2) ? 1.5f : 2.5f), frame.y0 - label_row}, "3D button");
    }
    /// A project's label moves it; a chain's grip reorders the chain.
    void drag_chrome() {
        const UiVec2 from = on_chrome();
        drag(from, {from.x + between(-300, 300), from.y + between(-120, 120)}, "project chrome");
    }

    const ui::AccessibilityNode* node_with_id(std::initializer_list<std::string_view> ids) {
        std::vector<const ui::AccessibilityNode*> shown;
        for (std::string_view id : ids)
            if (const ui::AccessibilityNode* node = journey_.find(id); node && interactive(*node))
                shown.push_back(node);
        return shown.empty() ? nullptr : shown[below(shown.size())];
    }

    /// Clicks and drags on the timeline's bars, lanes and rows: clips moved and trimmed, keyframes dragged.
    void timeline_gesture() {
        const ui::AccessibilityNode* area = node_with_id(
            {"toolbar.timeline.bars", "toolbar.timeline.lanes", "toolbar.timeline.rows", "toolbar.timeline.labels"});
        if (!area) return click_node();
        const UiVec2 from = inside(area->bounds);
        if (chance(3)) return click(from, "timeline");
        drag(from, {from.x + between(-250, 250), from.y + (chance(3) ? between(-40, 40) : 0)}, "timeline");
    }

    /// Opens a menu and takes one of its items.
    void open_menu() {
        static constexpr std::array menus{"Main menu", "Add", "Add 3D", "Import", "New", "Export selected project"};
        const std::string_view menu = menus[below(menus.size())];
        const ui::AccessibilityNode* node = journey_.find_label(menu);
        if (!node || node->disabled) return click_node();
        click(inside(node->bounds), fmt::format("menu {}", menu));
        click_node();
    }

    /// Clicks into a text field and types, ending with Enter, Tab, Escape or nothing.
    void fill_field() {
        std::vector<const ui::AccessibilityNode*> fields;
        for (const ui::AccessibilityNode& node : journey_.last().accessibility.nodes)
            if (node.role == ui::AccessibilityRole::TextInput && interactive(node)) fields.push_back(&node);
        if (fields.empty()) return type_text();
        const ui::AccessibilityNode& field = *fields[below(fields.size())];
        click(inside(field.bounds), fmt::format("field {}", field.label));
        if (chance(2)) key_stroke({ui::KeyKind::Character, "a"}, {.control = true});
        type_text();
        static constexpr std::array endings{ui::KeyKind::Enter, ui::KeyKind::Tab, ui::KeyKind::Escape};
        if (!chance(4)) key_stroke({endings[below(endings.size())], {}}, {});
    }

    /// Drags along a slider, a colour well or a two-way pad, often far past its ends.
    void drag_slider() {
        std::vector<const ui::AccessibilityNode*> sliders;
        using Role = ui::AccessibilityRole;
        for (const ui::AccessibilityNode& node : journey_.last().accessibility.nodes)
            if ((node.role == Role::Slider || node.role == Role::RangeSlider ||
                 node.role == Role::TwoDimensionalSlider || node.role == Role::ColorWell) &&
                interactive(node))
                sliders.push_back(&node);
        if (sliders.empty()) return drag_node();
        const ui::AccessibilityNode& slider = *sliders[below(sliders.size())];
        const UiVec2 from = inside(slider.bounds);
        const float reach = chance(3) ? 2000 : 150;
        drag(from, {from.x + between(-reach, reach), from.y + between(-reach / 4, reach / 4)},
             fmt::format("slider {}", slider.label));
    }

    /// The next file dialog, whatever opens it, is answered with one of the run's files.
    void answer_next_dialog() {
        const std::vector<std::filesystem::path> files = files_.all();
        const std::filesystem::path& file = files[below(files.size())];
        note(fmt::format("offer {}", file.filename().string()));
        journey_.platform->files = {file};
        answer_questions();
        chance(2) ? open_menu() : click_node();
        journey_.platform->files.clear();
    }

    /// Ends what a check must not find half done: a button held, a text being typed, a gesture.
    void release_everything() {
        journey_.app.frame_input.modifiers = {};
        send(ui::input::Key{{ui::KeyKind::Escape, {}}, {}, ui::PressState::Pressed});
        send(ui::input::Key{{ui::KeyKind::Escape, {}}, {}, ui::PressState::Released});
        journey_.settle();
    }

    void answer_questions() {
        journey_.platform->answers.clear();
        for (int i = 0; i < 4; ++i) journey_.platform->answers.push_back(true);
    }

    bool failed(std::string what) {
        ADD_FAILURE() << what << "\nafter " << events << " events; the latest actions:" << log();
        return false;
    }

    /// The document as the editor saves it opens again as the same scene.
    bool saves_and_reopens() {
        const std::filesystem::path path = journey_.home / fmt::format("run-{}.lumenfold", checks % 4);
        const document::Scene& scene = journey_.scene();
        auto text = project_store::encode_project_file(scene, {}, path);
        if (!text) return failed("the document does not save: " + project_store::describe(text.error()));
        auto opened = project_store::decode_project_file(*text, path);
        if (!opened) return failed("the saved document does not open: " + project_store::describe(opened.error()));
        if (!(opened->file.scene == scene))
            return failed("the saved document opens with another " + test::scene_difference(opened->file.scene, scene));
        ++saves;
        return true;
    }

    /// Save as and open, through their shortcuts and dialogs: the file holds the scene, and opening it again in place
    /// of the document gives the same scene. Either shortcut may be taken by what has the keyboard.
    /// Presses the keys with `path` as the file the next dialog chooses; whether a dialog took it.
    bool chooses_file(const std::filesystem::path& path, ui::EditorKey key, ui::ModifierFlags modifiers) {
        journey_.platform->files = {path};
        key_stroke(std::move(key), modifiers);
        journey_.settle();
        const bool taken = journey_.platform->files.empty();
        journey_.platform->files.clear();
        return taken;
    }

    bool saves_and_opens_in_the_editor() {
        const std::filesystem::path path = journey_.home / fmt::format("saved-{}.lumenfold", checks % 3);
        const document::Scene scene = journey_.scene();
        const std::size_t errors = journey_.platform->errors.size();
        if (!chooses_file(path, {ui::KeyKind::Character, "s"}, {.control = true, .shift = true})) return true;
        if (journey_.platform->errors.size() != errors)
            return failed("saving shows " + journey_.platform->errors.back().message);
        auto saved = project_store::load_project_file(path);
        if (!saved) return failed("the saved file does not open: " + project_store::describe(saved.error()));
        if (!(saved->file.scene == scene))
            return failed("the saved file holds another " + test::scene_difference(saved->file.scene, scene));
        ++editor_saves;

        answer_questions();
        if (!chooses_file(path, {ui::KeyKind::Character, "o"}, {.control = true})) return true;
        if (journey_.platform->errors.size() != errors)
            return failed("opening shows " + journey_.platform->errors.back().message);
        if (!(journey_.scene() == scene))
            return failed("the file opens as another " + test::scene_difference(journey_.scene(), scene));
        return true;
    }

    /// Undoing a few steps and redoing them brings the same scene back.
    bool undoes_and_redoes() {
        const document::Scene before = journey_.scene();
        const history::HistoryStack& undo = journey_.app.editor.document.history.undo;
        const std::size_t steps = std::min<std::size_t>(1 + below(4), undo.size());
        if (steps == 0) return true;
        // The kinds of operation that the steps redo, newest last, for the report.
        std::string kinds;
        for (std::size_t step = undo.size() - steps; step < undo.size(); ++step)
            kinds += fmt::format(" {}", undo[step].second.forward.index());
        for (std::size_t step = 0; step < steps; ++step) key_stroke({ui::KeyKind::Character, "z"}, {.control = true});
        for (std::size_t step = 0; step < steps; ++step)
            key_stroke({ui::KeyKind::Character, "z"}, {.control = true, .shift = true});
        journey_.settle();
        ++undo_checks;
        if (!(journey_.scene() == before))
            return failed(fmt::format("{} undone and redone steps (operations{}) change the {}", steps, kinds,
                                      test::scene_difference(journey_.scene(), before)));
        return true;
    }

    Journey& journey_;
    std::mt19937_64 random_;
    RunFiles files_;
    std::deque<Stop> stops_;
    std::deque<std::string> log_;
    std::size_t errors_seen_ = 0;
    std::optional<std::string> script_error_;
};

/// The same seed takes the same path: history groups close on the frames' clock, and ids come from the seed.
void follow_the_seed(Journey& journey, std::uint64_t seed) {
    journey.app.editor.environment.clock = [&journey] {
        return history::Instant{} + std::chrono::duration_cast<history::Clock::duration>(
                                        std::chrono::duration<double>(journey.app.frame_input.time));
    };
    journey.app.editor.environment.ids = IdSource(seed);
}

TEST(RandomInput, ShowcasePiecesSurviveClicksDragsAndKeys) {
    const std::size_t total = environment_number("LUMENFOLD_RANDOM_EVENTS", default_events);
    const std::uint64_t seed = environment_number("LUMENFOLD_RANDOM_SEED", default_seed);
    Journey journey;
    follow_the_seed(journey, seed);
    journey.wait_for_showcase();
    ASSERT_FALSE(journey.app.editor.showcase_projects.empty());
    RandomInput run(journey, seed, write_run_files(journey.home));
    run.verbose = environment_number("LUMENFOLD_RANDOM_VERBOSE", 0) != 0;
    const auto start = std::chrono::steady_clock::now();
    run.next_document();
    std::size_t next_check = check_every, next_piece = piece_every;
    while (run.events < total) {
        run.act();
        if (run.events >= next_piece) {
            run.next_document();
            next_piece += piece_every;
        }
        if (run.events >= next_check) {
            if (!run.check()) break;
            next_check += check_every;
        }
    }
    if (!testing::Test::HasFailure()) run.check();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "random run: seed %llu, %zu events, %zu checks (%zu saves, %zu saved and opened in the editor, %zu undo "
        "checks), %zu pieces, %zu documents made, %zu frames in the 3D view, %zu errors shown, %.1f s\n",
        static_cast<unsigned long long>(seed), run.events, run.checks, run.saves, run.editor_saves, run.undo_checks,
        run.pieces, run.made, run.spatial_frames, journey.platform->errors.size(), seconds);
    EXPECT_GT(run.pieces + run.made, 0u) << "no document was opened";
}

// Damaged copies of showcase pieces and of the document with every record, each opened from its file and then given
// the same run of input, with the same checks.
TEST(RandomInput, DamagedDocumentsSurviveClicksDragsAndKeys) {
    const std::size_t total = environment_number("LUMENFOLD_RANDOM_EVENTS", default_events / 3);
    const std::uint64_t seed = environment_number("LUMENFOLD_RANDOM_SEED", default_seed);
    Journey journey;
    follow_the_seed(journey, seed);
    journey.wait_for_showcase();
    const RunFiles files = write_run_files(journey.home);
    std::vector<std::string> good{std::string(text_of(read_file(files.document, std::uint64_t{1} << 30).value()))};
    for (const editor::ShowcaseProject& piece : journey.app.editor.showcase_projects) {
        document::Scene scene;
        scene.projects.insert(piece.preview_project_id, piece.project);
        good.push_back(project_store::encode_project_file(scene, {}, piece.id).value());
    }
    RandomInput run(journey, seed, files);
    run.verbose = environment_number("LUMENFOLD_RANDOM_VERBOSE", 0) != 0;
    test::Mutator mutator(seed);
    // LUMENFOLD_MUTATION_KEEP keeps every damaged document in a folder of its own choosing.
    const char* keep = std::getenv("LUMENFOLD_MUTATION_KEEP");
    const std::filesystem::path folder = keep && *keep ? std::filesystem::path(keep) : journey.home.path();
    std::size_t documents = 0;
    while (run.events < total && !testing::Test::HasFailure()) {
        // Most damage is refused; the run looks for damage that opens.
        const std::filesystem::path path = folder / fmt::format("damaged-{}-{}.lumenfold", seed, documents);
        // The document with every record, 3D and media among them, half of the time.
        const std::string& source = mutator.chance(2) ? good.front() : good[mutator.below(good.size())];
        std::string text = mutator.json(source);
        auto expected = project_store::decode_project_file(text, path);
        for (int attempt = 0; attempt < 40 && !expected; ++attempt) {
            text = mutator.json(source);
            expected = project_store::decode_project_file(text, path);
        }
        if (!expected) continue;
        write_file_atomically(path, bytes_of(text)).value();
        const std::size_t errors = journey.platform->errors.size();
        const bool opened = run.open_file(path);
        ASSERT_EQ(journey.platform->errors.size(), errors)
            << "a file that reads does not open: " << journey.platform->errors.back().message << run.log();
        if (!opened) continue;
        ++documents;
        ASSERT_TRUE(journey.scene() == expected->file.scene)
            << "the file opens as another " << test::scene_difference(journey.scene(), expected->file.scene);
        for (const std::size_t until = run.events + check_every; run.events < until;) run.act();
        if (!run.check()) break;
    }
    std::printf("damaged documents: seed %llu, %zu events, %zu documents, %zu checks, %zu frames in the 3D view\n",
                static_cast<unsigned long long>(seed), run.events, documents, run.checks, run.spatial_frames);
    EXPECT_GT(documents, 0u) << "no damaged document opened";
}

} // namespace
} // namespace corvane::journeys
