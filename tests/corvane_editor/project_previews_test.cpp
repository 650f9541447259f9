#include "snapshot_fixture.hpp"

#include "corvane_editor/previews/project_previews.hpp"

namespace corvane::editor::test {
namespace {

using namespace document;

class ProjectPreviews : public testing::Test {
protected:
    /// A laid-out button with this id, its rectangle and the clip around it.
    void lay_out(std::string id, ui::UiRect rect, ui::UiRect clip = {-1e6f, -1e6f, 1e6f, 1e6f}) {
        const ui::WidgetId widget = ui::WidgetId::named(id);
        layout.ids[widget] = layout.nodes.size();
        layout.nodes.push_back({.id = widget, .kind = ui::Button{}, .rect = rect, .clip = clip});
        widgets.push_back({std::move(id), widget, {}});
    }
    PreviewFrame frame(double now = 0) const { return {layout, responses, widgets, now}; }

    ui::UiLayout layout;
    std::vector<WidgetResponse> responses;
    std::vector<WidgetPartEntry> widgets;
    Project wide = new_project("Wide", {{0, 0}, {1920, 1080}});
    IdSource ids{5};
};

TEST_F(ProjectPreviews, HubIdsNameTheirEntry) {
    lay_out("hub.showcase.x.preview", {0, 0, 200, 112});
    lay_out("hub.first.preview", {0, 200, 200, 312});
    lay_out("hub..preview", {0, 400, 200, 512});
    const HubPreview recent[] = {{"showcase.x", &wide, ids.next<ProjectID>()}, {"first", &wide, ids.next<ProjectID>()}};
    const HubPreview showcase[] = {{"x", &wide, ids.next<ProjectID>()}};
    const PreviewDraws from_recent = collect_recent_previews(frame(), recent);
    ASSERT_EQ(from_recent.draws.size(), 2u);
    EXPECT_EQ(from_recent.draws[0].project_id, recent[0].project_id);
    const PreviewDraws from_showcase = collect_showcase_previews(frame(), showcase);
    ASSERT_EQ(from_showcase.draws.size(), 1u);
    EXPECT_EQ(from_showcase.draws[0].project_id, showcase[0].project_id);
    EXPECT_FALSE(from_showcase.any_hovered);
}

TEST_F(ProjectPreviews, TheFrameIsFittedAndCentredInTheButton) {
    const ui::UiRect target = fit_preview({0, 0, 200, 112}, {1920, 1080}, 16);
    EXPECT_NEAR(target.width(), 170.67f, 0.01f);
    EXPECT_FLOAT_EQ(target.height(), 96);
    EXPECT_NEAR(target.x0, 14.67f, 0.01f);
    EXPECT_FLOAT_EQ(target.y0, 8);
}

TEST_F(ProjectPreviews, OnlyVisibleButtonsDrawAndHoveredOnesPlay) {
    lay_out("hub.thin.preview", {0, 0, 200, 112}, {0, 0, 0.5f, 112});
    lay_out("hub.small.preview", {0, 0, 200, 112}, {10, 10, 12, 12});
    Project still = wide;
    still.timeline.edit().settings.duration_seconds = 0;
    const HubPreview recent[] = {{"thin", &wide, ids.next<ProjectID>()}, {"small", &still, ids.next<ProjectID>()}};
    responses.push_back({.id = "hub.small.preview", .hovered = true});
    const PreviewDraws draws = collect_recent_previews(frame(7.5), recent);
    ASSERT_EQ(draws.draws.size(), 1u);
    EXPECT_TRUE(draws.any_hovered);
    EXPECT_LT(draws.draws[0].time, 1e-15);
    EXPECT_FLOAT_EQ(draws.draws[0].clip.x0, 10);
}

TEST_F(ProjectPreviews, AShowcaseTileRestsOnItsPosterAndPlaysFromTheClockWhenHovered) {
    lay_out("hub.showcase.resting.preview", {0, 0, 200, 112});
    lay_out("hub.showcase.hovered.preview", {0, 200, 200, 312});
    const HubPreview showcase[] = {{"resting", &wide, ids.next<ProjectID>(), 2.5},
                                   {"hovered", &wide, ids.next<ProjectID>(), 2.5}};
    responses.push_back({.id = "hub.showcase.hovered.preview", .hovered = true});
    const PreviewDraws draws = collect_showcase_previews(frame(6.25), showcase);
    ASSERT_EQ(draws.draws.size(), 2u);
    EXPECT_EQ(draws.draws[0].time, 2.5);
    // The project lasts 5 s, so 6.25 s into the clock it plays 1.25 s in.
    EXPECT_DOUBLE_EQ(draws.draws[1].time, 1.25);
}

TEST_F(ProjectPreviews, TemplatesAreInstantiatedOnceAndRetriedUntilTheyAre) {
    lay_out("templates.bold-title.preview", {0, 0, 120, 120});
    lay_out("bold-title.preview", {0, 200, 120, 320});
    lay_out("broken.preview", {0, 400, 120, 520});
    std::vector<std::string> asked;
    const InstantiateTemplatePreview instantiate = [&](std::string_view slug) -> std::optional<TemplatePreviewSource> {
        asked.emplace_back(slug);
        if (slug != "bold-title") return std::nullopt;
        return TemplatePreviewSource{wide, 1, 2, 0.5};
    };
    TemplatePreviewCache cache;
    responses.push_back({.id = "bold-title.preview", .hovered = true});
    const PreviewDraws first = collect_template_previews(frame(5), cache, instantiate, ids);
    const PreviewDraws second = collect_template_previews(frame(5), cache, instantiate, ids);
    EXPECT_EQ(asked, (std::vector<std::string>{"bold-title", "broken", "broken"}));
    ASSERT_EQ(first.draws.size(), 2u);
    EXPECT_EQ(first.draws[0].time, 0.5);
    EXPECT_EQ(first.draws[1].time, 2.0); // 1 + 5 mod 2
    EXPECT_EQ(first.draws[0].project_id, second.draws[1].project_id);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(ProjectPreviews, ToolbarBarsKeepAPixelForTheirDividers) {
    const ui_script::DockFixedBar top{"shell.top", 50, {}}, rail{"shell.rail", 44, {}};
    const DockChrome chrome{.divider_color = ui::Rgba{1, 0, 0, 1}};
    std::vector<ui::ViewNode> nodes;
    std::vector<ToolbarDivider> dividers;
    const auto rest = place_toolbar_content(top, rail, {0, 0, 1280, 800}, chrome, nodes, dividers);
    ASSERT_TRUE(rest) << rest.error();
    EXPECT_EQ(*rest, (ui::UiRect{44, 50, 1280, 800}));
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].style.width, 1280);
    EXPECT_EQ(nodes[0].style.height, 49);
    EXPECT_EQ(nodes[1].style.width, 43);
    EXPECT_EQ(nodes[1].style.height, 750);
    EXPECT_EQ(nodes[1].style.absolute->offset_y, 50);
    ASSERT_EQ(dividers.size(), 2u);
    EXPECT_EQ(dividers[0].rect, (ui::UiRect{0, 49, 1280, 50}));
    EXPECT_EQ(dividers[1].rect, (ui::UiRect{43, 50, 44, 800}));

    const ui_script::DockFixedBar tall{"shell.top", 5000, {}};
    nodes.clear();
    const auto clamped = place_toolbar_content(tall, rail, {0, 0, 1280, 800}, chrome, nodes, dividers);
    ASSERT_TRUE(clamped);
    EXPECT_EQ(nodes[1].style.height, 0);
}

} // namespace
} // namespace corvane::editor::test
