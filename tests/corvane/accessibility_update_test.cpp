#include "corvane/accessibility/accessibility_update.hpp"

#include <gmock/gmock.h>

namespace corvane::shell {
namespace {

using ui::AccessibilityRole;
using window::AccessibleAction;
using window::AccessibleRole;

ui::AccessibilityNode node(std::uint64_t id, AccessibilityRole role, std::string label = {}) {
    return {.id = ui::WidgetId{id}, .role = role, .label = std::move(label)};
}

TEST(AccessibilityUpdate, EachRoleOffersItsActionsWhileEnabled) {
    ui::AccessibilityNode disabled_slider = node(6, AccessibilityRole::Slider, "Opacity");
    disabled_slider.disabled = true;
    ui::AccessibilityNode exporting = node(2, AccessibilityRole::Button, "Export");
    exporting.shortcut = "Ctrl+Shift+E";
    ui::AccessibilityNode new_project = node(10, AccessibilityRole::Dialog, "New project");
    new_project.modal = true;
    ui::AccessibilityNode more = node(12, AccessibilityRole::MenuItem, "New");
    more.opens_submenu = true;
    const ui::AccessibilityTree tree{
        .nodes = {node(1, AccessibilityRole::Root), exporting, node(3, AccessibilityRole::TextInput, "Title"),
                  node(4, AccessibilityRole::Slider, "Opacity"), node(5, AccessibilityRole::ColorWell), disabled_slider,
                  node(7, AccessibilityRole::Separator), node(8, AccessibilityRole::Notice, "Export completed"),
                  node(9, AccessibilityRole::ProgressBar, "Export progress"), new_project,
                  node(11, AccessibilityRole::Menu), more},
        .root = ui::WidgetId{1}};
    const window::AccessibleTree converted = build_accessibility_tree(tree, editor_core::Language::English);
    ASSERT_EQ(converted.nodes.size(), 12);
    using enum AccessibleAction;
    const std::pair<AccessibleRole, std::vector<AccessibleAction>> expected[] = {
        {AccessibleRole::Group, {}},
        {AccessibleRole::Button, {Click, Focus}},
        {AccessibleRole::TextField, {Focus, ReplaceSelectedText, SetValue}},
        {AccessibleRole::Slider, {Focus, Decrement, Increment, SetValue}},
        {AccessibleRole::ColorWell, {Focus}},
        {AccessibleRole::Slider, {}},
        {AccessibleRole::Separator, {}},
        {AccessibleRole::Notification, {}},
        {AccessibleRole::ProgressBar, {}},
        {AccessibleRole::Dialog, {}},
        {AccessibleRole::Menu, {}},
        {AccessibleRole::MenuItem, {Click, Focus}},
    };
    for (std::size_t index = 0; index < converted.nodes.size(); ++index) {
        EXPECT_EQ(converted.nodes[index].role, expected[index].first) << index;
        EXPECT_EQ(converted.nodes[index].actions, expected[index].second) << index;
    }
    EXPECT_EQ(converted.nodes[1].label, "Export");
    EXPECT_EQ(converted.nodes[1].shortcut, "Ctrl+Shift+E");
    EXPECT_TRUE(converted.nodes[9].modal);
    EXPECT_FALSE(converted.nodes[0].modal);
    // A notification is spoken by its name.
    EXPECT_EQ(converted.nodes[7].label, "Export completed");
    EXPECT_TRUE(converted.nodes[11].opens_submenu);
    EXPECT_FALSE(converted.nodes[1].opens_submenu);
    EXPECT_EQ(converted.root, 1);
    EXPECT_EQ(converted.focus, 1);
    EXPECT_EQ(converted.toolkit_name, "Lumenfold UI");
    EXPECT_EQ(converted.toolkit_version, "0.1.0");
}

TEST(AccessibilityUpdate, ValuesAreGivenInWords) {
    ui::AccessibilityNode label = node(2, AccessibilityRole::Label, "Ready");
    ui::AccessibilityNode range = node(3, AccessibilityRole::RangeSlider, "Range");
    range.range_value = ui::ValueSpan{0.5f, 2};
    ui::AccessibilityNode point = node(4, AccessibilityRole::TwoDimensionalSlider);
    point.point_value = ui::UiVec2{12, 0.1f};
    ui::AccessibilityNode slider = node(5, AccessibilityRole::Slider);
    slider.numeric_value = 0.25f;
    slider.min_value = -std::numeric_limits<float>::infinity();
    slider.max_value = 1;
    slider.focused = true;
    ui::AccessibilityNode well = node(6, AccessibilityRole::ColorWell);
    well.color = ui::Rgba{1.5f, 0.5f, -1, std::numeric_limits<float>::quiet_NaN()};
    ui::AccessibilityNode later_focus = node(7, AccessibilityRole::Button);
    later_focus.focused = true;
    const window::AccessibleTree converted = build_accessibility_tree(
        {.nodes = {node(1, AccessibilityRole::Root), label, range, point, slider, well, later_focus},
         .root = ui::WidgetId{1}},
        editor_core::Language::English);

    EXPECT_EQ(converted.nodes[1].label, "");
    EXPECT_EQ(converted.nodes[1].value, "Ready");
    EXPECT_EQ(converted.nodes[2].value, "0.5 to 2");
    EXPECT_EQ(converted.nodes[3].value, "12, 0.1");
    EXPECT_EQ(converted.nodes[4].numeric_value, 0.25);
    EXPECT_EQ(converted.nodes[4].min_value, std::nullopt);
    EXPECT_EQ(converted.nodes[4].max_value, 1.0);
    EXPECT_EQ(converted.nodes[5].color, (std::array<std::uint8_t, 4>{255, 128, 0, 0}));
    EXPECT_EQ(converted.focus, 5);
}

// A number is told as it prints, not as the widening of its single-precision value would give it.
TEST(AccessibilityUpdate, ANumberIsToldAsItPrints) {
    ui::AccessibilityNode zoom = node(2, AccessibilityRole::Slider, "Timeline zoom");
    zoom.numeric_value = 0.17f;
    zoom.min_value = 0;
    zoom.max_value = 0.1f;
    const window::AccessibleTree converted = build_accessibility_tree(
        {.nodes = {node(1, AccessibilityRole::Root), zoom}, .root = ui::WidgetId{1}}, editor_core::Language::English);
    EXPECT_EQ(converted.nodes[1].numeric_value, 0.17);
    EXPECT_EQ(converted.nodes[1].max_value, 0.1);
    EXPECT_EQ(converted.nodes[1].min_value, 0.0);
}

// A clip's range is read in the interface's language, as its labels are.
TEST(AccessibilityUpdate, ARangeIsReadInTheInterfacesLanguage) {
    ui::AccessibilityNode range = node(2, AccessibilityRole::RangeSlider, "Text - Fade in");
    range.range_value = ui::ValueSpan{0, 0.45f};
    const std::pair<editor_core::Language, std::string_view> read[] = {
        {editor_core::Language::English, "0 to 0.45"},
        {editor_core::Language::Spanish, "0 a 0.45"},
        {editor_core::Language::French, "0 à 0.45"},
        {editor_core::Language::German, "0 bis 0.45"},
    };
    for (const auto& [language, value] : read) {
        const window::AccessibleTree converted = build_accessibility_tree(
            {.nodes = {node(1, AccessibilityRole::Root), range}, .root = ui::WidgetId{1}}, language);
        EXPECT_EQ(converted.nodes[1].value, value);
    }
}

TEST(AccessibilityUpdate, AFocusOutOfSightStaysWhereItIs) {
    // A row that its list scrolled away holds the keyboard: no node shows it, and the focus does not go to the root.
    const window::AccessibleTree converted =
        build_accessibility_tree({.nodes = {node(1, AccessibilityRole::Root), node(2, AccessibilityRole::Button)},
                                  .root = ui::WidgetId{1},
                                  .focus = ui::WidgetId{9}},
                                 editor_core::Language::English);
    EXPECT_EQ(converted.focus, 9);
}

} // namespace
} // namespace corvane::shell
