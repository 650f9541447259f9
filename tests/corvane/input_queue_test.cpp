#include "corvane/events/app_events.hpp"
#include "corvane/events/input_queue.hpp"

#include <gmock/gmock.h>

namespace corvane::shell {
namespace {

using namespace ui::input;
using ui::InputEvent;

std::vector<InputEvent> queued(std::initializer_list<InputEvent> events) {
    App app;
    for (const InputEvent& event : events) queue_input_event(app, event);
    return app.frame_input.events;
}

template <typename Kind>
std::vector<Kind> all_of(const std::vector<InputEvent>& events) {
    std::vector<Kind> found;
    for (const InputEvent& event : events)
        if (const auto* match = std::get_if<Kind>(&event)) found.push_back(*match);
    return found;
}

std::vector<ui::UiVec2> scroll_deltas(const std::vector<InputEvent>& events) {
    std::vector<ui::UiVec2> deltas;
    for (const Scroll& scroll : all_of<Scroll>(events)) deltas.push_back(scroll.delta);
    return deltas;
}

std::vector<float> zoom_factors(const std::vector<InputEvent>& events) {
    std::vector<float> factors;
    for (const Zoom& zoom : all_of<Zoom>(events)) factors.push_back(zoom.factor);
    return factors;
}

TEST(InputQueue, ScrollsOfOneDirectionMergePerAxis) {
    using V = ui::UiVec2;
    EXPECT_THAT(scroll_deltas(queued({Scroll{{3, -2}}, Scroll{{1, -5}}, Scroll{{-1, -1}}})),
                testing::ElementsAre(V{4, -7}, V{-1, -1}));
    EXPECT_THAT(scroll_deltas(queued({Scroll{{2, 0}}, Scroll{{0, 5}}})), testing::ElementsAre(V{2, 5}));
    EXPECT_THAT(scroll_deltas(queued({Scroll{{3e38f, 0}}, Scroll{{3e38f, 0}}})).size(), 2);
    EXPECT_EQ(queued({ScrollLines{{0, 40}}, ScrollLines{{0, 40}}}).size(), 2);
}

TEST(InputQueue, PinchesMergeWhileTheyKeepZoomingOneWay) {
    EXPECT_THAT(zoom_factors(queued({Zoom{{5, 5}, 1.1f}, Zoom{{5, 5}, 1.2f}})), testing::ElementsAre(1.1f * 1.2f));
    EXPECT_THAT(zoom_factors(queued({Zoom{{5, 5}, 1.1f}, Zoom{{5, 5}, 0.9f}})), testing::ElementsAre(1.1f, 0.9f));
    EXPECT_THAT(zoom_factors(queued({Zoom{{5, 5}, 1.1f}, Zoom{{6, 5}, 1.1f}})), testing::ElementsAre(1.1f, 1.1f));
    EXPECT_THAT(zoom_factors(queued({Zoom{{5, 5}, 1.1f}, PointerMoved{{5, 5}}, Zoom{{5, 5}, 1.1f}})),
                testing::ElementsAre(1.1f, 1.1f));
}

TEST(InputQueue, ScrollingAndZoomingStartAnInteractionPeriod) {
    App app;
    queue_input_event(app, PointerMoved{{1, 1}});
    EXPECT_EQ(app.interaction_until, std::nullopt);
    const Instant before = app.now();
    queue_input_event(app, Scroll{{0, 1}});
    ASSERT_TRUE(app.interaction_until);
    EXPECT_GE(*app.interaction_until, before + interaction_period);
}

window::KeyInput key(window::Key kind, std::string name, std::string text = {}, bool pressed = true) {
    return {.key = kind, .name = std::move(name), .text = std::move(text), .pressed = pressed};
}

TEST(InputQueue, KeysAreQueuedAndTheirTextOnlyWhenItIsTyping) {
    using window::Key;
    const ui::ModifierFlags none;
    const ui::ModifierFlags control{.control = true};
    const ui::ModifierFlags alt_graph{.alt = true, .control = true};
    const ui::ModifierFlags command{.command = true};
    struct Case {
        window::KeyInput key;
        ui::ModifierFlags modifiers;
        bool composing;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {key(Key::Character, "a", "a"), none, false, "a"},
        {key(Key::Character, "a", "A"), {.shift = true}, false, "A"},
        {key(Key::Character, "a", "a"), none, true, std::nullopt},
        {key(Key::Character, "a", "a", false), none, false, std::nullopt},
        {key(Key::Character, "e", "\x05"), control, false, std::nullopt},
        {key(Key::Character, "q", "@"), alt_graph, false, "@"},
        {key(Key::Character, "s", "s"), command, false, std::nullopt},
        {key(Key::Enter, "", "\r"), none, false, std::nullopt},
        {key(Key::Delete, "", "\x7f"), none, false, std::nullopt},
        {key(Key::Character, "\xc3\xa9", "\xc2\x85"), none, false, std::nullopt},
    };
    for (const Case& entry : cases) {
        App app;
        app.frame_input.modifiers = entry.modifiers;
        app.ime_composing = entry.composing;
        queue_key_input(app, entry.key);
        const auto keys = all_of<ui::input::Key>(app.frame_input.events);
        ASSERT_EQ(keys.size(), 1) << entry.key.text;
        EXPECT_EQ(keys[0].modifiers, entry.modifiers);
        const auto texts = all_of<Text>(app.frame_input.events);
        EXPECT_EQ(texts.empty() ? std::nullopt : std::optional(texts[0].text), entry.text) << entry.key.text;
    }
}

TEST(InputQueue, KeysAreNamedAsTheEditorNamesThem) {
    using window::Key;
    EXPECT_EQ(editor_key(key(Key::Backspace, "")), (ui::EditorKey{ui::KeyKind::Backspace, ""}));
    EXPECT_EQ(editor_key(key(Key::Character, "]", "}")), (ui::EditorKey{ui::KeyKind::Character, "]"}));
    EXPECT_EQ(editor_key(key(Key::Other, "PageDown")), (ui::EditorKey{ui::KeyKind::Other, "PageDown"}));
    EXPECT_EQ(editor_key(key(Key::Other, "")), (ui::EditorKey{ui::KeyKind::Other, "unidentified"}));
}

TEST(InputQueue, DroppedFilesGoToTheImporterOfTheirKind) {
    const std::pair<std::string_view, DroppedFileKind> cases[] = {
        {"Scene.SVG", DroppedFileKind::Svg},
        {"design.lumenfold-figma", DroppedFileKind::FigmaBundle},
        {"design.Corvane-Figma", DroppedFileKind::FigmaBundle},
        {"bundle.json", DroppedFileKind::FigmaBundle},
        {"robot.gltf", DroppedFileKind::Model3d},
        {"Robot.GLB", DroppedFileKind::Model3d},
        {"photo.png", DroppedFileKind::Image},
        {"README", DroppedFileKind::Image},
        {".svg", DroppedFileKind::Image},
        {"odd.sv\xff", DroppedFileKind::Image},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(dropped_file_kind(std::string("/drops/") + std::string(name)), kind) << name;
}

} // namespace
} // namespace corvane::shell
