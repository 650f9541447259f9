#include "corvane_editor/dispatch/editor_frame.hpp"
#include "corvane_editor/playback/playback_clocks.hpp"
#include "corvane_editor/state/editor_application.hpp"
#include "journey.hpp"
#include "support/rich_document.hpp"

#include <gmock/gmock.h>

namespace corvane::journeys {
namespace {

const document::Project& only_project(const document::Scene& scene) { return scene.projects.begin()->second; }

/// The clip of this name, as the panels show it.
const document::AnimationClip* clip_named(const document::Scene& scene, std::string_view name) {
    for (const auto& [id, clip] : only_project(scene).timeline->clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

/// The bar whose label this is: its middle, and how many pixels a second is.
struct Bar {
    ui::UiVec2 middle;
    float pixels_per_second = 0;
};

Bar bar_of(const ui::AccessibilityNode& node) {
    const float seconds = *node.max_value - *node.min_value;
    const float scale = (node.bounds.x1 - node.bounds.x0) / seconds;
    const float x = node.bounds.x0 + ((node.range_value->start + node.range_value->end) / 2 - *node.min_value) * scale;
    return {{x, (node.bounds.y0 + node.bounds.y1) / 2}, scale};
}

/// The range bars shown, from the top.
std::vector<const ui::AccessibilityNode*> range_bars(const Journey& journey) {
    std::vector<const ui::AccessibilityNode*> found;
    for (const ui::AccessibilityNode& node : journey.last().accessibility.nodes)
        if (node.range_value && node.min_value && node.max_value) found.push_back(&node);
    std::ranges::sort(found, {}, [](const ui::AccessibilityNode* node) { return node->bounds.y0; });
    return found;
}

/// The pixel of a time on a bar's row.
ui::UiVec2 at_time(const ui::AccessibilityNode& node, double seconds) {
    const float scale = (node.bounds.x1 - node.bounds.x0) / (*node.max_value - *node.min_value);
    return {node.bounds.x0 + static_cast<float>(seconds - *node.min_value) * scale,
            (node.bounds.y0 + node.bounds.y1) / 2};
}

void expect_timing(const Journey& journey, std::string_view name, double start, double end) {
    const document::AnimationClip* clip = clip_named(journey.scene(), name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_NEAR(clip->start_seconds, start, 1e-3) << name;
    EXPECT_NEAR(clip->start_seconds + clip->duration_seconds, end, 1e-3) << name;
}

/// A new project with a rectangle, selected in animate mode.
void animate_a_new_rectangle(Journey& journey) {
    journey.click_label("New project");
    journey.click_label("Create");
    journey.add_primitive("rectangle");
    journey.click_label("Rectangle");
    journey.click_label("Animate objects");
}

// The windows that the edit-mode menus open make projects and fonts, which only edit mode runs: in animate mode they
// stand aside, rather than take a choice that the editor then drops, and they come back with the edit mode.
TEST(AnimateJourney, TheWindowsOfTheEditMenusStandAsideInAnimateMode) {
    Journey journey;
    journey.click_label("New project");
    journey.click_label("Create");
    journey.click_label("Main menu");
    journey.click_label("New");
    journey.click_label("From template…");
    journey.click_label("A high-contrast title card with staggered headline motion.");
    ASSERT_NE(journey.find_label("Create project"), nullptr);
    journey.click_label("Animate objects");
    EXPECT_EQ(journey.find_label("Create project"), nullptr);
    journey.click_label("Edit objects");
    journey.click_label("Create project");
    EXPECT_EQ(journey.scene().projects.size(), 2u);
}

TEST(AnimateJourney, AGroupOfTwoClipsStretchesIntoItsNewRangeInOneStep) {
    Journey journey;
    animate_a_new_rectangle(journey);
    journey.click_label("Fade In");
    journey.click_label("Cartoon Bounce In");
    journey.click_label("Expand animation stack");

    // Fade in over 0..1, then the bounce over 1..2, by their edges and middle.
    auto bars = range_bars(journey);
    ASSERT_EQ(bars.size(), 2u);
    const double fade_end = bars[0]->range_value->end;
    journey.drag(at_time(*bars[0], fade_end), at_time(*bars[0], 1));
    expect_timing(journey, "Fade in", 0, 1);
    bars = range_bars(journey);
    const double bounce_end = bars[1]->range_value->end;
    journey.drag(at_time(*bars[1], bounce_end / 2), at_time(*bars[1], bounce_end / 2 + 1));
    bars = range_bars(journey);
    journey.drag(at_time(*bars[1], bars[1]->range_value->end), at_time(*bars[1], 2));
    expect_timing(journey, "Cartoon bounce in", 1, 2);

    // Both selected, then grouped from the timeline's actions.
    journey.click_label("Fade in");
    journey.app.frame_input.modifiers.shift = true;
    journey.click_label("Cartoon bounce in");
    journey.app.frame_input.modifiers.shift = false;
    journey.click_label("Timeline actions");
    journey.click_label("Group selected animations");
    const document::AnimationClip* fade = clip_named(journey.scene(), "Fade in");
    ASSERT_TRUE(fade && fade->cohort) << "the two clips are grouped";

    // The group's bar stretched from 0..2 to 0..4 scales both clips, in one undo step.
    const ui::AccessibilityNode* group = nullptr;
    for (const ui::AccessibilityNode* node : range_bars(journey))
        if (std::abs(node->range_value->start) < 1e-3 && std::abs(node->range_value->end - 2) < 1e-3) group = node;
    ASSERT_NE(group, nullptr) << "the group shows one bar over both clips";
    const std::size_t steps = journey.app.editor.document.history.undo.size();
    journey.drag(at_time(*group, 2), at_time(*group, 4));
    expect_timing(journey, "Fade in", 0, 2);
    expect_timing(journey, "Cartoon bounce in", 2, 4);
    EXPECT_EQ(journey.app.editor.document.history.undo.size(), steps + 1);
    journey.shortcut('z');
    expect_timing(journey, "Fade in", 0, 1);
    expect_timing(journey, "Cartoon bounce in", 1, 2);
}

// A file may hold a timeline and clips far longer than the timeline edits, whose bars then reach as far as it does.
TEST(AnimateJourney, ClipsLongerThanTheLongestTimelineShowAsFarAsItGoes) {
    Journey journey;
    animate_a_new_rectangle(journey);
    journey.click_label("Fade In");
    journey.click_label("Cartoon Bounce In");
    document::Scene scene = journey.scene();
    document::Timeline& timeline = scene.projects.begin()->second.timeline.edit();
    timeline.settings.duration_seconds = 1e308;
    for (auto& [id, clip] : timeline.clips) clip.duration_seconds = 1e308;
    editor::reset_history_for_document(journey.app.editor, scene);
    journey.click_label("Rectangle");

    // The stack's bar over both, then each clip's.
    for (const std::string_view step : {"", "Expand animation stack"}) {
        if (!step.empty()) journey.click_label(step);
        ASSERT_EQ(journey.script_error(), "");
        const auto bars = range_bars(journey);
        ASSERT_FALSE(bars.empty());
        for (const ui::AccessibilityNode* bar : bars) EXPECT_LE(bar->range_value->end, 3601) << bar->label;
    }
}

/// A clip of opacity from 0 to 1 on the entity `target` ("#50" as `expand_json` reads it), whose keyframes leave their
/// easing out, as a document file may.
std::string clip_without_easing(std::string_view name, std::string_view target) {
    std::string clip = corvane::test::expand_json(R"({"name":"NAME","target":{"entity":TARGET},"phase":"in",
        "start_seconds":0.0,"duration_seconds":1.0,"repeat_period_seconds":null,"fill":{"before":false,"after":true},
        "repeat":{"count":"once","alternate":false},"tracks":[{"id":#30,"property":"opacity","blend":"replace",
        "keyframes":[{"id":#31,"position":0.0,"value":{"scalar":0.0}},
                     {"id":#32,"position":1.0,"value":{"scalar":1.0}}]}]})");
    clip = corvane::test::replace_all(clip, "NAME", name);
    return corvane::test::replace_all(clip, "TARGET", corvane::test::expand_json(target));
}

TEST(AnimateJourney, PastedKeyframesThatNameNoEasingAreLinear) {
    Journey journey;
    animate_a_new_rectangle(journey);
    const auto linear_clip = [&](std::string_view name) {
        const document::AnimationClip* clip = clip_named(journey.scene(), name);
        if (!clip) return testing::AssertionFailure() << "no clip " << name << " was pasted";
        for (const document::Keyframe& keyframe : clip->tracks.at(0).keyframes)
            if (keyframe.easing != document::Easing{}) return testing::AssertionFailure() << name << " is not linear";
        return testing::AssertionSuccess();
    };

    // Clips from the pasteboard, onto the selected rectangle.
    journey.platform->clipboard =
        R"({"kind":"corvane_animation_clips","version":1,"clips":[)" + clip_without_easing("Pasted fade", "#50") + "]}";
    journey.click_label("Timeline actions");
    journey.click_label("Paste animations at the playhead");
    EXPECT_TRUE(linear_clip("Pasted fade"));
    journey.click_label("Expand animation stack");
    EXPECT_NE(journey.find_label("Pasted fade"), nullptr) << "the timeline shows the pasted clip";

    // A layer with its clip, pasted into the window.
    journey.paste(corvane::test::expand_json(R"({"version":1,"roots":[{"entity":#10}],"entities":{
        #10:{"name":"box",$node,"kind":{"shape":{"geometry":$box,"fill":null,"stroke":null,"stroke_reveal":1.0}}}},
        "groups":{},"animations":{#40:)") +
                  clip_without_easing("Box fade", "#10") + "}}");
    EXPECT_TRUE(linear_clip("Box fade"));
    EXPECT_EQ(only_project(journey.scene()).entities.size(), 2u) << "the box is pasted beside the rectangle";
}

TEST(AnimateJourney, APresetIsAppliedMovedOnTheTimelineZoomedAndPlayed) {
    Journey journey;
    animate_a_new_rectangle(journey);
    ASSERT_EQ(journey.app.editor.settings.mode, editor_core::EditorMode::Animate);

    journey.click_label("Fade In");
    const document::AnimationClip* clip = clip_named(journey.scene(), "Fade in");
    ASSERT_NE(clip, nullptr);
    const double length = clip->duration_seconds;
    EXPECT_EQ(clip->start_seconds, 0);

    // The stack opens on its clips, and a clip's bar moves the clip a second later in one undo step.
    journey.click_label("Expand animation stack");
    const ui::AccessibilityNode* node = journey.find_label("Rectangle - Fade in");
    ASSERT_NE(node, nullptr) << "the opened stack shows its clip's bar";
    ASSERT_TRUE(node->range_value && node->min_value && node->max_value);
    const Bar bar = bar_of(*node);
    const std::size_t steps = journey.app.editor.document.history.undo.size();
    journey.drag(bar.middle, {bar.middle.x + bar.pixels_per_second, bar.middle.y});
    clip = clip_named(journey.scene(), "Fade in");
    EXPECT_NEAR(clip->start_seconds, 1, 0.05);
    EXPECT_NEAR(clip->duration_seconds, length, 1e-6);
    EXPECT_EQ(journey.app.editor.document.history.undo.size(), steps + 1);

    // The clip's inspector edits its last keyframe and the easing of every segment.
    journey.click_label("Fade in");
    journey.click_label("To opacity");
    journey.key(ui::KeyKind::Character, "a", {.control = true});
    journey.type("0.5");
    journey.key(ui::KeyKind::Enter);
    const document::PropertyTrack& track = clip_named(journey.scene(), "Fade in")->tracks.at(0);
    ASSERT_GE(track.keyframes.size(), 2u);
    EXPECT_EQ(std::get<float>(track.keyframes.back().value), 0.5f);
    const ui::AccessibilityNode* trigger = journey.find_label("Easing");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->text_value, "Custom");
    const float trigger_width = trigger->bounds.x1 - trigger->bounds.x0;
    journey.click_label("Easing");
    // The open list is as wide as its trigger, and a screen reader finds every option in it.
    const ui::AccessibilityNode* option = journey.find_label("Ease In");
    ASSERT_NE(option, nullptr) << "the easing list is open";
    EXPECT_GT(option->bounds.x1 - option->bounds.x0, trigger_width * 0.9f);
    journey.click_at({option->bounds.x1 - 4, (option->bounds.y0 + option->bounds.y1) / 2});
    const auto& first = clip_named(journey.scene(), "Fade in")->tracks.at(0).keyframes.front();
    EXPECT_EQ(first.easing, (document::Easing{document::CubicBezierEasing{0.42f, 0, 1, 1}}));
    ASSERT_NE(journey.find_label("Easing"), nullptr);
    EXPECT_EQ(journey.find_label("Easing")->text_value, "Ease In") << "the trigger shows the chosen easing";

    // Its first keyframe, pressed on its lane, opens in the keyframe editor, which gives that one its own easing.
    const ui::AccessibilityNode* name = journey.find_label("Animation name");
    ASSERT_NE(name, nullptr);
    const ui::UiVec2 inspector{name->bounds.x0 + 4, name->bounds.y1 + 20};
    const ui::AccessibilityNode* lane = journey.wheel_to_label(inspector, "Opacity keyframes");
    ASSERT_TRUE(lane && lane->min_value && lane->max_value) << "the clip's inspector shows its opacity lane";
    journey.click_at(at_time(*lane, clip_named(journey.scene(), "Fade in")->start_seconds));
    ASSERT_NE(journey.wheel_to_label(inspector, "Ease Out"), nullptr) << "the keyframe editor shows under the lane";
    journey.click_label("Ease Out");
    const auto& edited = clip_named(journey.scene(), "Fade in")->tracks.at(0).keyframes;
    EXPECT_EQ(edited.front().easing, (document::Easing{document::CubicBezierEasing{0, 0, 0.58f, 1}}));

    // Zooming in shows less time across the same ruler.
    const ui::AccessibilityNode* ruler = journey.find_label("Timeline playhead");
    ASSERT_TRUE(ruler && ruler->max_value);
    const float span = *ruler->max_value - *ruler->min_value;
    journey.click_label("Zoom in");
    ruler = journey.find_label("Timeline playhead");
    ASSERT_TRUE(ruler && ruler->max_value);
    EXPECT_LT(*ruler->max_value - *ruler->min_value, span);

    // Play moves the playhead on while the frames run.
    journey.click_label("Play");
    for (int i = 0; i < 30; ++i) journey.frame();
    const document::ProjectID project = journey.scene().projects.begin()->first;
    const double played = editor::project_playhead_time(journey.app.editor.playback, project);
    EXPECT_GT(played, 0.2);
    journey.click_label("Pause");
    for (int i = 0; i < 10; ++i) journey.frame();
    EXPECT_FALSE(editor::is_project_playing(journey.app.editor.playback, project));
    EXPECT_NEAR(editor::project_playhead_time(journey.app.editor.playback, project), played, 0.2);
    EXPECT_NE(journey.find_label("Play"), nullptr);

    // Undone step by step back to the applied preset.
    for (int i = 0; i < 8 && journey.app.editor.document.history.undo.size() > steps; ++i) journey.shortcut('z');
    clip = clip_named(journey.scene(), "Fade in");
    EXPECT_EQ(clip->start_seconds, 0);
    EXPECT_EQ(std::get<float>(clip->tracks.at(0).keyframes.back().value), 1.0f);
}

// The animation inspector, scrolled down on one clip, opens the next one at its top, with its name.
TEST(AnimateJourney, AnotherClipsInspectorOpensAtItsTop) {
    Journey journey;
    animate_a_new_rectangle(journey);
    journey.click_label("Fade In");
    journey.click_label("Slide Up");
    journey.click_label("Expand animation stack");
    journey.click_label("Fade in");
    const ui::AccessibilityNode* name = journey.find_label("Animation name");
    ASSERT_NE(name, nullptr);
    const ui::UiVec2 inspector{name->bounds.x0 + 4, name->bounds.y1 + 20};
    ASSERT_NE(journey.wheel_to_label(inspector, "Opacity keyframes"), nullptr);
    ASSERT_EQ(journey.find_label("Animation name"), nullptr) << "the first clip's name is scrolled away";
    journey.click_label("Slide up");
    EXPECT_NE(journey.find_label("Animation name"), nullptr);
}

// A clip dragged while no clip is selected selects it, and the animation inspector that then has a clip to show waits
// for the release: until then the timeline keeps the width and scale that the drag started with, so that the clip
// stays under the pointer.
TEST(AnimateJourney, AClipDraggedFromNoSelectionKeepsTheTimelinesScaleUntilItIsLetGo) {
    Journey journey;
    animate_a_new_rectangle(journey);
    journey.click_label("Fade In");
    // The empty room under the rows clears the selection.
    const ui::AccessibilityNode* stack = journey.find_label("Rectangle animation stack");
    ASSERT_NE(stack, nullptr);
    journey.click_at({(stack->bounds.x0 + stack->bounds.x1) / 2, stack->bounds.y1 + 40});
    journey.click_label("Expand animation stack");
    const std::string_view label = "Rectangle - Fade in";
    const ui::AccessibilityNode* node = journey.find_label(label);
    ASSERT_TRUE(node && node->range_value && node->min_value && node->max_value);
    ASSERT_EQ(journey.find_label("Animation name"), nullptr) << "no clip is selected";
    const ui::UiRect bounds = node->bounds;
    const float shown = *node->max_value - *node->min_value;
    const Bar bar = bar_of(*node);
    const auto frame = [&](ui::InputEvent event) {
        journey.app.frame_input.events.push_back(std::move(event));
        journey.frame();
        journey.frame();
    };
    frame(ui::input::PointerMoved{bar.middle});
    frame(ui::input::PointerButton{ui::PointerButtonKind::Left, bar.middle, ui::PressState::Pressed});
    const ui::UiVec2 to{bar.middle.x + 2 * bar.pixels_per_second, bar.middle.y};
    for (int step = 1; step <= 8; ++step) {
        frame(ui::input::PointerMoved{{bar.middle.x + (to.x - bar.middle.x) * step / 8, to.y}});
        node = journey.find_label(label);
        ASSERT_TRUE(node && node->max_value && node->min_value);
        EXPECT_EQ(node->bounds.x0, bounds.x0) << step;
        EXPECT_EQ(node->bounds.x1, bounds.x1) << step;
        EXPECT_FLOAT_EQ(*node->max_value - *node->min_value, shown) << step;
        EXPECT_EQ(journey.find_label("Animation name"), nullptr) << "the inspector waits for the release";
    }
    frame(ui::input::PointerButton{ui::PointerButtonKind::Left, to, ui::PressState::Released});
    journey.settle();
    EXPECT_NEAR(clip_named(journey.scene(), "Fade in")->start_seconds, 2, 0.05);
    EXPECT_NE(journey.find_label("Animation name"), nullptr) << "let go, the clip shows in the inspector";
}

// A row short of tiles keeps their column widths: the last of an odd number is no wider than the others.
TEST(AnimateJourney, TheLastTileOfASectionIsAsWideAsTheTilesAboveIt) {
    Journey journey;
    animate_a_new_rectangle(journey);
    const auto width = [](const ui::AccessibilityNode* node) { return node ? node->bounds.x1 - node->bounds.x0 : 0; };
    const ui::AccessibilityNode* search = journey.find_label("Filter animations");
    ASSERT_NE(search, nullptr);
    const ui::UiVec2 catalog{search->bounds.x0 + 20, search->bounds.y1 + 120};
    // The "In" section ends on one tile.
    const float lone = width(journey.wheel_to_label(catalog, "Move & Scale In"));
    EXPECT_GT(lone, 0);
    EXPECT_NEAR(lone, width(journey.find_label("Spin In")), 0.5f);
}

} // namespace
} // namespace corvane::journeys
