#include "corvane_editor/script_ui/snapshot/state_snapshot.hpp"
#include "corvane_intent/reference.hpp"
#include "corvane_ui/layout/ui_layout.hpp"
#include "panel_fixture.hpp"
#include "snapshot_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::editor::test {
namespace {

using namespace document;
using editor_core::LayerItem;
using intent::reference_string;

/// The layers panel over the editor's own snapshot of a real scene.
class LayersPanel : public testing::Test {
protected:
    LayersPanel() {
        Project& project = scene.scene.projects.at(a);
        for (const EntityID id : {square, caption, dot})
            project.entities.insert(id, new_shape_entity({RectangleGeometry{{4, 4}}}));
        project.entities.at(square).name = "Square";
        project.entities.at(caption).name = "Caption\nline";
        project.entities.at(dot).name = "Dot";
        project.groups.insert(group, Group{.name = "Card", .children = {square, caption}});
        project.hierarchy = {dot, group};
        scene.scene.projects.at(b).entities.insert(other, new_shape_entity({RectangleGeometry{{4, 4}}}));
        scene.scene.projects.at(b).hierarchy = {other};
        input.viewport = {1280, 800, 1, 0};
    }

    snapshot::StateSnapshot state() const {
        return snapshot::StateSnapshot(input, scene.scene, selection, spatial, timeline);
    }
    std::vector<std::string> row_texts() {
        auto commands = render_script_ui(runtime, state());
        EXPECT_TRUE(commands) << commands.error();
        const auto root = build_frame_root(*commands, {0, 0, 1280, 800});
        EXPECT_TRUE(root) << root.error();
        const ui::ViewNode* list = find_node(*root, "tree.components.scroll");
        std::vector<std::string> texts = list ? node_texts(*list) : std::vector<std::string>{};
        // Icons are characters of the icon font's private area.
        std::erase_if(texts, [](const std::string& text) { return text.starts_with("\xEE"); });
        return texts;
    }
    Result<std::vector<intent::Intent>> frame(std::vector<WidgetResponse> responses = {}) {
        return run_frame(runtime, state(), std::move(responses));
    }
    /// A project's row is named by the project, a layer's by its project and itself.
    template <class Id>
    std::string row(Id id, std::string_view part = "row") const {
        if constexpr (std::is_same_v<Id, ProjectID>) {
            return "tree.components." + reference_string(id) + "." + std::string(part);
        } else if constexpr (std::is_same_v<Id, EntityID>) {
            return layer_row(id == other ? b : a, id, part);
        } else {
            return layer_row(a, id, part);
        }
    }
    template <class Id>
    static std::string layer_row(ProjectID project, Id id, std::string_view part = "row") {
        return "tree.components." + reference_string(project) + "." + reference_string(id) + "." + std::string(part);
    }

    SceneBuilder scene;
    ProjectID a = scene.add(board("Poster"));
    ProjectID b = scene.add(board("Banner"));
    EntityID square = scene.next<EntityID>(), caption = scene.next<EntityID>(), dot = scene.next<EntityID>();
    EntityID other = scene.next<EntityID>();
    GroupID group = scene.next<GroupID>();
    snapshot::SnapshotInput input;
    editor_core::Selection selection;
    editor_core::SpatialSelection spatial;
    snapshot::TimelineSnapshotInput timeline;
    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(LayersPanel, ListsTheTopLayerFirstAndSelectsWhatIsClicked) {
    // A layer still named after its kind does not say its kind a second time.
    EXPECT_THAT(row_texts(), testing::ElementsAre("Poster", "Card", "Caption line  rectangle", "Square  rectangle",
                                                  "Dot  rectangle", "Banner", "Rectangle"));
    auto intents =
        frame({{.id = row(group), .clicked = true}, {.id = row(dot), .clicked = true, .modifiers = {.shift = true}}});
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 2u);
    EXPECT_EQ(intents->at(0).get_if<intent::SelectComponentGroup>()->group, reference_string(group));
    EXPECT_EQ(intents->at(1).get_if<intent::ToggleComponentSelection>()->item.id, reference_string(dot));

    // Collapsing the group hides its children until it is opened again.
    ASSERT_TRUE(frame({{.id = row(group, "disclosure"), .clicked = true}}));
    EXPECT_THAT(row_texts(), testing::ElementsAre("Poster", "Card", "Dot  rectangle", "Banner", "Rectangle"));
    ASSERT_TRUE(frame({{.id = row(group, "disclosure"), .clicked = true}}));
    EXPECT_EQ(row_texts().size(), 7u);
}

TEST_F(LayersPanel, DropsMoveTheSelectedLayersOfTheDraggedOnesProject) {
    selection = {LayerItem{a, square}, LayerItem{b, other}, LayerItem{a, caption}};
    ASSERT_TRUE(frame());
    const auto drop = [&](auto dragged, auto target, ResponseDropPlacement placement) {
        return frame(
            {{.id = row(dragged), .drop_target = row(target), .drop_placement = placement, .committed = true}});
    };
    auto intents = drop(square, dot, ResponseDropPlacement::Before);
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 1u);
    const auto* moved = intents->at(0).get_if<intent::MoveComponentTreeItems>();
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->items.size(), 2u); // The layer of the other project stays where it is.
    EXPECT_EQ(moved->items[0].id, reference_string(square));
    EXPECT_EQ(moved->items[1].id, reference_string(caption));
    EXPECT_EQ(moved->target.id, reference_string(dot));
    EXPECT_EQ(moved->placement, intent::DropPlacement::After); // Above in the panel is after in the list.

    // An unselected layer moves alone; "inside" an entity puts it just below that entity in the panel.
    intents = drop(dot, square, ResponseDropPlacement::Inside);
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 1u);
    const auto* single = intents->at(0).get_if<intent::MoveComponentTreeItem>();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->item.id, reference_string(dot));
    EXPECT_EQ(single->placement, intent::DropPlacement::Before);

    intents = drop(dot, dot, ResponseDropPlacement::Before);
    ASSERT_TRUE(intents) << intents.error();
    EXPECT_TRUE(intents->empty());
    intents = frame(
        {{.id = row(dot), .drop_target = row(a), .drop_placement = ResponseDropPlacement::Inside, .committed = true}});
    ASSERT_TRUE(intents) << intents.error();
    EXPECT_TRUE(intents->empty()); // A project row takes no drops.
}

TEST_F(LayersPanel, RenamesHidesLocksAndMovesOnlyOutsideAnimateMode) {
    ASSERT_TRUE(frame({{.id = row(caption), .double_clicked = true}}));
    EXPECT_THAT(row_texts(), testing::Contains("Caption line")); // The field shows the name on one line.
    auto intents = frame({{.id = row(caption, "rename"), .text = "   ", .committed = true}});
    ASSERT_TRUE(intents) << intents.error();
    EXPECT_TRUE(intents->empty());
    ASSERT_TRUE(frame({{.id = row(caption), .double_clicked = true}}));
    intents = frame({{.id = row(caption, "rename"), .text = "Title", .committed = true}});
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 1u);
    EXPECT_EQ(intents->at(0).get_if<intent::RenameComponentTreeItem>()->name, "Title");

    intents = frame({{.id = row(dot, "visibility"), .clicked = true}, {.id = row(dot, "lock"), .clicked = true}});
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 2u);
    EXPECT_FALSE(intents->at(0).get_if<intent::SetComponentTreeItemVisibility>()->visible);
    EXPECT_TRUE(intents->at(1).get_if<intent::SetComponentTreeItemLocked>()->locked);

    input.mode = editor_core::EditorMode::Animate;
    intents = frame({{.id = row(dot), .double_clicked = true},
                     {.id = row(dot, "visibility"), .clicked = true},
                     {.id = "debug.mark", .clicked = true},
                     {.id = row(square),
                      .drop_target = row(dot),
                      .drop_placement = ResponseDropPlacement::Before,
                      .committed = true}});
    ASSERT_TRUE(intents) << intents.error();
    EXPECT_TRUE(intents->empty());
    EXPECT_EQ(row_texts().size(), 7u); // No field opened.
    // Nor does a row offer to be dragged, as a move is an edit.
    auto commands = render_script_ui(runtime, state());
    ASSERT_TRUE(commands) << commands.error();
    const auto root = build_frame_root(*commands, {0, 0, 1280, 800});
    ASSERT_TRUE(root) << root.error();
    const ui::ViewNode* shown = find_node(*root, row(square));
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(std::get<ui::Button>(shown->kind).draggable);
    EXPECT_FALSE(std::get<ui::Button>(shown->kind).droppable);
}

TEST_F(LayersPanel, HeaderAddsProjectsMarksAndGroups) {
    const auto clicked = [](std::string id) { return WidgetResponse{.id = std::move(id), .clicked = true}; };
    auto intents = frame({clicked("debug.mark"), clicked("debug.group")});
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 1u); // Without a selected project there is no group button.
    EXPECT_EQ(intent::intent_name(intents->at(0)), "create_mark");

    selection = {LayerItem{a, group}};
    intents = frame({clicked("debug.group")});
    ASSERT_TRUE(intents) << intents.error();
    EXPECT_EQ(intent::intent_name(intents->at(0)), "group_selection");
    selection = {a};
    intents = frame({clicked("debug.group")});
    ASSERT_TRUE(intents) << intents.error();
    const auto* create = intents->at(0).get_if<intent::CreateComponentGroup>();
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->parent.has_value());

    ASSERT_TRUE(frame({clicked("debug.project")}));
    EXPECT_EQ(run_lua(runtime, "return tostring(require('toolbar.new_project').overlay ~= nil)"), "true");
}

TEST_F(LayersPanel, TheMenuCoversEveryPartOfTheTreeUnderIt) {
    ASSERT_TRUE(frame({{.id = "menu.toggle", .clicked = true}}));
    const ui::UiRect window{0, 0, 1280, 800};
    const auto layout = lay_out_frame(runtime, state(), window, ui::BuiltInTextMeasurer{});
    ASSERT_TRUE(layout) << layout.error();
    const ui::LayoutNode* menu = layout->find(ui::WidgetId::named("shell.menu"));
    const ui::LayoutNode* panel = layout->find(ui::WidgetId::named("workspace.layers"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(panel, nullptr);

    // The guides under the open projects and the open group lie where the menu opens; none may paint over it.
    std::size_t covered = 0;
    const auto first = static_cast<std::size_t>(panel - layout->nodes.data());
    for (std::size_t index = first; index < panel->subtree_end; ++index) {
        const ui::LayoutNode& node = layout->nodes[index];
        if (!node.visible_rect().intersected(menu->rect).has_area()) continue;
        ++covered;
        EXPECT_LT(node.paint_order, menu->paint_order)
            << "node " << index << " at " << node.rect.x0 << ", " << node.rect.y0 << " paints over the menu";
    }
    EXPECT_GT(covered, 10u);
}

TEST_F(LayersPanel, TheInspectorGivesAGroupsMasksTheirRowsAsFarAsTheWindowHasRoom) {
    auto& masks = scene.scene.projects.at(a).groups.at(group).masks;
    for (const MaskMode kind : {MaskMode::Vector, MaskMode::Alpha, MaskMode::Vector})
        masks.push_back(GroupMask{.id = scene.next<MaskID>(), .kind = kind});
    selection = {LayerItem{a, group}};
    const auto list_height = [&](float window_height) {
        input.viewport = {1280, window_height, 1, 0};
        const auto layout = lay_out_frame(runtime, state(), {0, 0, 1280, window_height}, ui::BuiltInTextMeasurer{});
        EXPECT_TRUE(layout) << layout.error();
        const ui::LayoutNode* list = layout ? layout->find(ui::WidgetId::named("group_masks.mask_list")) : nullptr;
        EXPECT_NE(list, nullptr);
        return list ? list->visible_rect().height() : 0.0f;
    };
    // Each editing row is 150 high: the three masks show whole, not one row's room shared with the panel's other
    // parts; a short window shows the two it has room for, and the list scrolls.
    EXPECT_GE(list_height(800), 450);
    EXPECT_EQ(list_height(600), 300);
}

TEST_F(LayersPanel, LayersOfProjectsWhoseIdsRepeatAreToldApartByProject) {
    // The second project is a copy of the first under another project id, as a file may hold it: ids need only be
    // unique within their project.
    Project copy = scene.scene.projects.at(a);
    copy.name = "Copy";
    const ProjectID c = scene.add(std::move(copy));
    EXPECT_THAT(row_texts(), testing::ElementsAre("Poster", "Card", "Caption line  rectangle", "Square  rectangle",
                                                  "Dot  rectangle", "Banner", "Rectangle", "Copy", "Card",
                                                  "Caption line  rectangle", "Square  rectangle", "Dot  rectangle"));

    // Collapsing the copy's group leaves the first project's open; selecting the copy's layer marks its row alone.
    ASSERT_TRUE(frame({{.id = layer_row(c, group, "disclosure"), .clicked = true}}));
    EXPECT_THAT(row_texts(),
                testing::ElementsAre("Poster", "Card", "Caption line  rectangle", "Square  rectangle", "Dot  rectangle",
                                     "Banner", "Rectangle", "Copy", "Card", "Dot  rectangle"));
    selection = {LayerItem{c, dot}};
    auto commands = render_script_ui(runtime, state());
    ASSERT_TRUE(commands) << commands.error();
    const auto root = build_frame_root(*commands, {0, 0, 1280, 800});
    ASSERT_TRUE(root) << root.error();
    const auto selected = [&](ProjectID project) {
        const ui::ViewNode* button = find_node(*root, layer_row(project, dot));
        return button && std::get<ui::Button>(button->kind).selected;
    };
    EXPECT_FALSE(selected(a));
    EXPECT_TRUE(selected(c));

    // A move names its target within the dragged layer's project, where the other project's ids name layers too: a
    // drop on the other project's layers, its namesake or another, moves nothing; within the copy it moves.
    const auto dropped = [&](ProjectID dragged, ProjectID target, auto onto) {
        auto intents = frame({{.id = layer_row(dragged, dot),
                               .drop_target = layer_row(target, onto),
                               .drop_placement = ResponseDropPlacement::Before,
                               .committed = true}});
        EXPECT_TRUE(intents) << intents.error();
        return intents ? intents->size() : 0u;
    };
    for (const auto& [dragged, target] : {std::pair(a, c), std::pair(c, a)}) {
        EXPECT_EQ(dropped(dragged, target, dot), 0u);
        EXPECT_EQ(dropped(dragged, target, group), 0u);
    }
    EXPECT_EQ(dropped(c, c, group), 1u);
    ASSERT_TRUE(frame({{.id = layer_row(c, dot), .double_clicked = true}}));
    auto intents = frame({{.id = layer_row(c, dot, "rename"), .text = "Spot", .committed = true}});
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 1u);
    EXPECT_EQ(intents->at(0).get_if<intent::RenameComponentTreeItem>()->project, reference_string(c));
}

TEST_F(LayersPanel, ADocumentOfTwentyThousandLayersListsScrollsAndSelectsWithinTheBudgets) {
    Project& project = scene.scene.projects.at(a);
    for (int index = 0; index < 20'000; ++index) {
        const auto id = scene.next<EntityID>();
        project.entities.insert(id, new_shape_entity({StarGeometry{}}));
        project.entities.at(id).name = "Star " + std::to_string(index);
        project.hierarchy.push_back(id);
    }
    std::vector<EntityID> stars;
    for (const HierarchyNode node : project.hierarchy)
        if (node.entity()) stars.push_back(*node.entity());
    selection = {LayerItem{a, stars.back()}};
    const auto shown = [&]() -> std::vector<std::string> {
        auto commands = render_script_ui(runtime, state());
        EXPECT_TRUE(commands) << commands.error();
        if (!commands) return {};
        const auto root = build_frame_root(*commands, {0, 0, 1280, 800});
        EXPECT_TRUE(root) << root.error();
        const ui::ViewNode* list = root ? find_node(*root, "tree.components.scroll") : nullptr;
        if (!list) return {};
        EXPECT_EQ(std::get<ui::VirtualList>(list->kind).item_count, 20'007u);
        EXPECT_LT(list->children.size(), 40u); // Only the rows in view are built.
        return node_texts(*list);
    };
    EXPECT_THAT(shown(), testing::Contains("Star 19999  star"));
    // The list reports the rows that the window shows after a scroll, and the next frame builds those.
    ASSERT_TRUE(frame({{.id = "tree.components.scroll", .visible_start = 10'000, .visible_end = 10'020}}));
    const std::vector<std::string> scrolled = shown();
    EXPECT_THAT(scrolled, testing::Contains("Star 9995  star"));
    EXPECT_THAT(scrolled, testing::Not(testing::Contains("Star 19999  star")));
    const EntityID picked = stars[stars.size() - 1 - 10'003];
    auto intents = frame({{.id = layer_row(a, picked), .clicked = true}});
    ASSERT_TRUE(intents) << intents.error();
    ASSERT_EQ(intents->size(), 1u);
    EXPECT_EQ(intents->at(0).get_if<intent::SelectEntity>()->entity, reference_string(picked));
    input.mode = editor_core::EditorMode::Animate;
    EXPECT_FALSE(shown().empty());
}

TEST_F(LayersPanel, ATimelineOfTwentyFiveThousandStacksListsAndOpensThemWithinTheBudget) {
    Project& project = scene.scene.projects.at(a);
    std::vector<EntityID> stars;
    for (int index = 0; index < 25'000; ++index) {
        const auto id = stars.emplace_back(scene.next<EntityID>());
        project.entities.insert(id, new_shape_entity({StarGeometry{}}));
        project.entities.at(id).name = "Star " + std::to_string(index);
        project.hierarchy.push_back(id);
        project.timeline.edit().clips.insert(scene.next<ClipID>(),
                                             AnimationClip{.name = "Spin", .target = id, .duration_seconds = 1});
    }
    input.mode = editor_core::EditorMode::Animate;
    timeline.project = a;
    const auto clip_list = [&]() -> std::pair<std::size_t, std::vector<std::string>> {
        auto commands = render_script_ui(runtime, state());
        EXPECT_TRUE(commands) << commands.error();
        if (!commands) return {};
        const auto root = build_frame_root(*commands, {0, 0, 1280, 800});
        EXPECT_TRUE(root) << root.error();
        const ui::ViewNode* list = root ? find_node(*root, "timeline.clips") : nullptr;
        if (!list) return {};
        EXPECT_LT(list->children.size(), 40u); // Only the rows in view are built.
        return {std::get<ui::VirtualList>(list->kind).item_count, node_texts(*list)};
    };
    const auto [count, texts] = clip_list();
    EXPECT_EQ(count, 25'000u);
    EXPECT_THAT(texts, testing::Contains("Star 0  (1)"));
    ASSERT_TRUE(frame({{.id = "timeline.stack." + reference_string(stars[2]) + ".disclosure", .clicked = true}}));
    const auto [opened, shown] = clip_list();
    EXPECT_EQ(opened, 25'001u); // The open stack shows its clip below it.
    EXPECT_THAT(shown, testing::Contains("Spin"));
}

TEST_F(LayersPanel, EveryPanelRendersForEverySelectionModeAndLanguage) {
    const MarkID mark = scene.next<MarkID>();
    scene.scene.marks.insert(mark, Mark{.name = "Start"});
    scene.scene.projects.at(a).groups.at(group).masks.push_back(
        GroupMask{.id = scene.next<MaskID>(), .kind = MaskMode::Alpha, .opacity = 0.5f});
    // Opens the hub's, the menu's and the layers panel's overlays, which then stay open.
    ASSERT_EQ(run_lua(runtime, R"lua(
        require("toolbar.new_project").open()
        require("toolbar.font_library").open({})
        return "")lua"),
              "");
    const editor_core::Selection selections[] = {
        {},
        {a},
        {mark},
        {LayerItem{a, square}},
        {LayerItem{a, group}},
        {LayerItem{a, group}, LayerItem{a, dot}, LayerItem{b, other}},
        {LayerItem{a, scene.next<EntityID>()}},
    };
    using editor_core::Language;
    for (const auto& chosen : selections) {
        selection = chosen;
        for (const auto mode : {editor_core::EditorMode::Edit, editor_core::EditorMode::Animate}) {
            for (const auto language : {Language::English, Language::Spanish, Language::French, Language::German}) {
                input.mode = mode;
                input.language = language;
                for (const bool hub : {false, true}) {
                    input.hub_visible = hub;
                    auto commands = render_script_ui(runtime, state());
                    ASSERT_TRUE(commands) << commands.error();
                    ASSERT_TRUE(build_frame_root(*commands, {0, 0, 1280, 800}));
                }
            }
        }
        const auto clicked = [](std::string id) { return WidgetResponse{.id = std::move(id), .clicked = true}; };
        ASSERT_TRUE(frame({clicked("menu.toggle")}));
        ASSERT_TRUE(frame({clicked("commands.edit_more.trigger")}));
    }
}

class LayerPanelsLua : public testing::Test {
protected:
    std::string run(std::string_view body) { return run_panel_lua(runtime, body); }
    ScriptRuntime runtime = loaded_runtime();
};

TEST_F(LayerPanelsLua, TreeSizesItselfAndShowsTheSpatialControlsFirst) {
    EXPECT_EQ(run(R"lua(
        local debug = require("toolbar.debug")
        local entities = {}
        for index = 1, 39 do entities[index] = { id = "entity:" .. index, name = "E" .. index,
            kind = { type = "shape", geometry = { type = index == 39 and "star" or "path" } } } end
        local state = { viewport = { height = 800 }, scene = { projects = { { id = "project:p", name = "P",
            entities = entities, lights_3d = { { id = "light:l", name = "Key", kind = "spot" } } } } } }
        local view = frame(state, debug.view)
        local list = find(view, "tree.components.scroll")
        local out = { view.style.frame.height .. ":" .. list.item_count .. ":" .. list.children[2].children[3].text }
        state.spatial_view, state.spatial_project = true, "project:p"
        state.spatial_selection = { kind = "light", project = "project:p", light = "light:l" }
        view = frame(state, debug.view)
        list = find(view, "tree.components.scroll")
        out[#out + 1] = list.children[2].children[3].text .. "," .. list.children[3].children[3].text .. ","
            .. tostring(list.children[3].children[3].selected) .. "," .. list.children[4].children[3].text
        state.spatial_project = "project:gone"
        view = frame(state, debug.view)
        out[#out + 1] = texts(view)
        return table.concat(out, " ; "))lua"),
              "496.0:40:E39  star ; Camera,Key,true,E39  star ; Layers|No projects");
}

TEST_F(LayerPanelsLua, TreeRowsAreRememberedWhileTheLayersTheyShowStayTheSame) {
    EXPECT_EQ(run(R"lua(
        local debug = require("toolbar.debug")
        -- As the snapshot makes them: a project that plays or whose layer moves is a new table every frame, and its
        -- layers stay the same table while they show the same. No entity is read.
        local layers = { { id = "group:g", kind = "group", name = "G", depth = 1, child_count = 1, descendants = 1,
            last = true, guides = {} }, { id = "entity:e", kind = "entity", name = "E", detail = "star", depth = 2,
            child_count = 0, descendants = 0, last = true, guides = { false } } }
        local unread = setmetatable({}, { __index = function() error("an entity was read") end,
            __len = function() error("the entities were counted") end })
        local function project(change)
            local shown = { id = "project:a", name = "a", layers = layers, entities = unread }
            if change then change(shown) end
            return shown
        end
        local first = debug.rows({ scene = { projects = { project() } } })
        local moved = debug.rows({ scene = { projects = { project() } } })
        local out = { tostring(first == moved) .. " " .. #first .. " " .. first[3].node.label .. first[3].node.detail
            .. " " .. #first[3].guides }
        local changes = {
            { "project_name", function(p) p.name = "b" end },
            { "layers", function(p) p.layers = { layers[1] } end },
        }
        for _, case in ipairs(changes) do
            local before = debug.rows({ scene = { projects = { project() } } })
            local after = debug.rows({ scene = { projects = { project(case[2]) } } })
            out[#out + 1] = case[1] .. "=" .. tostring(before ~= after)
        end
        local spatial = debug.rows({ spatial_view = true, spatial_project = "project:a",
            scene = { projects = { project(function(p) p.lights_3d = { { id = "light:l", name = "Key" } } end) } } })
        out[#out + 1] = "spatial=" .. #spatial .. spatial[3].node.label
        -- Collapsing a group hides the rows below it.
        local _, click = frame({ scene = { projects = { project() } } }, debug.view)
        click("tree.components.project:a.group:g.disclosure")
        out[#out + 1] = "collapsed=" .. #debug.rows({ scene = { projects = { project() } } })
        return table.concat(out, " "))lua"),
              "true 3 Estar 1 project_name=true layers=true spatial=5Key collapsed=2");
}

TEST_F(LayerPanelsLua, OnlyTheRowsInViewAreRead) {
    EXPECT_EQ(run(R"lua(
        local debug = require("toolbar.debug")
        local read = 0
        local layers = setmetatable({}, {
            __len = function() return 100000 end,
            __index = function(_, index)
                read = read + 1
                return { id = "entity:" .. index, kind = "entity", name = "E" .. index, detail = "star", depth = 1,
                    child_count = 0, descendants = 0, last = index == 100000, guides = {} }
            end,
        })
        local state = { viewport = { height = 800 }, scene = { projects = { { id = "project:p", name = "P",
            layers = layers } } } }
        local view = frame(state, debug.view)
        local list = find(view, "tree.components.scroll")
        return list.item_count .. " " .. tostring(read < 40) .. " " .. list.children[2].children[3].text)lua"),
              "100001 true E1  star");
}

TEST_F(LayerPanelsLua, NamesStayAsTypedInEveryLanguage) {
    EXPECT_EQ(run(R"lua(
        local debug = require("toolbar.debug")
        local hub = require("toolbar.hub")
        local state = { language = "de", scene = { projects = { { id = "project:p", name = "Layers",
            entities = { { id = "entity:f", name = "Fill", kind = { type = "text" } } } } } },
            hub = { visible = true, recent_documents = { { id = "r", name = "Cancel", file_name = "Close",
                width = 1, height = 1, duration_seconds = 0 } }, showcase_projects = {} } }
        local tree = frame(state, debug.view)
        local tiles = frame(state, hub.view)
        local rows = texts(find(tree, "tree.components.scroll"))
        return rows:match("^Layers|") .. rows:match("Fill  ") .. " ; " .. texts(find(tiles, "hub.r.open") and tiles)
            :match("Cancel|Close"))lua"),
              "Layers|Fill   ; Cancel|Close");
}

TEST_F(LayerPanelsLua, MasksEnterNumbersInRangeAndOfferWhatTheMaskKindHas) {
    EXPECT_EQ(
        run(R"lua(
        local masks = require("toolbar.masks")
        local out = {}
        for _, value in ipairs({ 1.5, 2, -0.25, 0.004, -0.001, 1234567.125 }) do
            out[#out + 1] = masks.format_number(value)
        end
        local function mask(id, kind) return { id = id, kind = kind, transform = { x = 1.5, y = 0, scale = 1,
            rotation = math.pi / 2 }, opacity = 0.5 } end
        local list = { mask("mask:a", "alpha"), mask("mask:v", "vector") }
        local state = { selection = { kind = "group", project = "project:p", group = "group:g" },
            scene = { projects = { { id = "project:p", groups = { { id = "group:g", masks = list } } } } },
            authoring = { kind = "mask", state = "error", message = "No room" } }
        local view, click = frame(state, function(s) return masks.view(s, true) end)
        local function enabled(id) return tostring(find(view, "group_masks." .. id).enabled) end
        out[#out + 1] = enabled("mask:a.down") .. enabled("mask:a.up") .. enabled("mask:v.down") .. enabled("mask:v.up")
            .. tostring(find(view, "group_masks.mask:v.opacity") == nil) .. find(view, "group_masks.mask:a.rotation_degrees").value
        for _, case in ipairs({ { "x", "abc" }, { "x", "2000000" }, { "x", "1.5" }, { "opacity", "7" },
            { "scale", "0" }, { "y", "inf" } }) do
            local sent = click("group_masks.mask:a." .. case[1], { committed = true, text = case[2] })
            out[#out + 1] = case[1] .. "=" .. (sent[1] and (types(sent) .. ":" .. sent[1][case[1]]) or "-")
        end
        local sent = click("group_masks.mask:a.y", { committed = true, text = "3" })[1]
        out[#out + 1] = sent.x .. "," .. sent.scale .. "," .. sent.rotation_degrees .. "," .. sent.opacity
        out[#out + 1] = types(click("group_masks.add_alpha")) .. "," .. click("group_masks.mask:v.remove")[1].mask
        for index = 3, 16 do list[index] = mask("mask:" .. index, "vector") end
        _, view = click("none")
        out[#out + 1] = enabled("add_vector") .. enabled("add_alpha")
        local notice = texts(view):match("No room")
        out[#out + 1] = tostring(notice) .. "," .. tostring(masks.view({ selection = { kind = "entity" } }, true))
        view, click = frame(state, function(s) return masks.view(s, false) end)
        out[#out + 1] = tostring(find(view, "group_masks.mask:v.opacity") == nil) .. ","
            .. click("group_masks.mask:a.opacity")[1].parameter
        return table.concat(out, " ; "))lua"),
        "1.5 ; 2 ; -0.25 ; 0 ; 0 ; 1234567.12 ; falsetruetruefalsetrue90 ; x=- ; "
        "x=set_group_mask_properties,commit_edit:1000000 ; x=- ; opacity=set_group_mask_properties,commit_edit:1 ; "
        "scale=set_group_mask_properties,commit_edit:0.001 ; y=- ; 1.5,1,90.0,0.5 ; add_group_mask,mask:v ; "
        "falsefalse ; No room,nil ; true,opacity");
}

TEST_F(LayerPanelsLua, MaskCaptureOffersASelectedPathOfTheGroupsProject) {
    EXPECT_EQ(run(R"lua(
        local masks = require("toolbar.masks")
        local function shape(id, geometry) return { id = id, kind = { type = "shape", geometry = { type = geometry } } } end
        local state = { scene = { projects = {
            { id = "project:p", entities = { shape("entity:r", "rectangle"), shape("entity:path", "path") } },
            { id = "project:q", entities = { shape("entity:far", "path") } } } } }
        local out = {}
        for _, items in ipairs({
            { { kind = "group", project = "project:p", group = "group:g" },
              { kind = "entity", project = "project:p", entity = "entity:path" },
              { kind = "entity", project = "project:p", entity = "entity:r" } },
            { { kind = "group", project = "project:p", group = "group:g" },
              { kind = "entity", project = "project:q", entity = "entity:far" } },
            { { kind = "entity", project = "project:p", entity = "entity:path" } } }) do
            state.selection = { items = items }
            local view, click = frame(state, masks.capture_view)
            out[#out + 1] = view and (click("mask_capture.path_alpha")[1].entity) or "nil"
        end
        return table.concat(out, " "))lua"),
              "entity:path nil nil");
}

TEST_F(LayerPanelsLua, ComponentLibrarySearchesRenamesAndManagesTheLinkedInstance) {
    EXPECT_EQ(
        run(R"lua(
        local library = require("toolbar.component_library")
        local project = { id = "project:p",
            components = { { id = "component:1", name = "Price Card", entity_count = 2, group_count = 1,
                animation_count = 4, instance_count = 1 }, { id = "component:2", name = "100% badge" } },
            component_instances = { { id = "component_instance:i", component_name = "Price Card", override_count = 2,
                overrides = { { entity = "entity:e", name = "Title", fill = true, stroke = false, opacity = 0.5 },
                    { fill = false, stroke = true } } } } }
        local state = { scene = { projects = { project } }, selection = { kind = "entity", project = "project:p",
            entity = "entity:e", component_state = "linked", component_instance = "component_instance:i",
            has_style_override = false } }
        local view, click = frame(state, library.view)
        local function has(id) return find(view, "component_library." .. id) end
        local function names(v)
            local list = {}
            local rows = find(v, "component_library.definitions")
            for _, row in ipairs(rows and rows.children or {}) do list[#list + 1] = row.children[1].children[1].children[1].value end
            return table.concat(list, ",")
        end
        local out = { names(view), texts(has("component:1.instantiate") and view):match("3 layers  4 animations  1 instance"),
            tostring(has("reset_selected").enabled) .. tostring(has("reset_all").enabled),
            texts(view):match("Title  fill, opacity") .. "|" .. texts(view):match("Layer  stroke") }
        for _, query in ipairs({ "  card ", "%", "zz" }) do
            _, view = click("component_library.search", { changed = true, text = query })
            out[#out + 1] = names(view) .. (texts(view):match("No matching components") or "")
        end
        click("component_library.search", { changed = true, text = "" })
        out[#out + 1] = #click("component_library.component:1.name", { committed = true, text = "Price Card" })
            .. #click("component_library.component:1.name", { committed = true, text = "  " })
        local renamed = click("component_library.component:1.name", { committed = true, text = "Offer" })
        _, view = click("none")
        out[#out + 1] = renamed[1].type .. ":" .. renamed[1].name .. ":" .. names(view)
        _, view = click("component_library.new_name", { changed = true, text = "   " })
        out[#out + 1] = tostring(has("create").enabled)
        click("component_library.new_name", { changed = true, text = "Hero" })
        out[#out + 1] = types(click("component_library.create")) .. "," .. types(click("component_library.entity:e.reset"))
            .. "," .. types(click("component_library.synchronize")) .. "," .. types(click("component_library.detach"))
        state.selection = { kind = "entity", project = "project:p", entity = "entity:x", component_state = "independent" }
        _, view = click("none")
        out[#out + 1] = texts(view):match("Independent layer|Detached or regular")
        state.selection = {}
        _, view = click("none")
        out[#out + 1] = texts(view):match("Select a project or layer") .. tostring(has("create").enabled)
        return table.concat(out, " ; "))lua"),
        "Price Card,100% badge ; 3 layers  4 animations  1 instance ; falsetrue ; Title  fill, opacity|Layer  stroke "
        "; "
        "Price Card ; 100% badge ; No matching components ; 00 ; rename_component_definition:Offer:Offer,100% badge ; "
        "false ; create_component_from_selection,reset_component_style_override,synchronize_component_instance,"
        "detach_component_instance ; Independent layer|Detached or regular ; Select a project or layerfalse");
}

} // namespace
} // namespace corvane::editor::test
