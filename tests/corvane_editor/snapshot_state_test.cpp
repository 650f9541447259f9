#include "script_ui_fixture.hpp"
#include "snapshot_fixture.hpp"

#include "corvane_editor/script_ui/snapshot/state_snapshot.hpp"
#include "corvane_intent/reference.hpp"

namespace corvane::editor::test {
namespace {

using namespace document;
using namespace editor::snapshot;
using editor_core::LayerItem;
using intent::reference_string;
using ui_script::LuaValue;
using ui_script::TableWriter;

class StateSnapshotTest : public testing::Test {
protected:
    StateSnapshotTest() {
        Project& project = scene.scene.projects.at(board_id);
        project.entities.insert(square, new_shape_entity({RectangleGeometry{{40, 20}}}));
        project.hierarchy = {square};
        input.viewport = {1280, 800, 2, 0};
        timeline.project = board_id;
    }

    StateSnapshot snapshot(SnapshotCache* cache = nullptr) const {
        return StateSnapshot(input, scene.scene, selection, spatial, timeline, cache);
    }

    /// One frame as the runtime runs it: the previous `keep` in, a new one out; the state table as `name`.
    void frame(SnapshotCache& cache, const char* name) {
        const auto written = probe.lua.protect(
            [&] {
                TableWriter state = probe.lua.new_table();
                std::optional<LuaValue> kept;
                if (has_keep) kept.emplace(probe.lua.run("return keep"));
                TableWriter keep = probe.lua.new_table();
                snapshot(&cache).write_keeping(state, kept ? &*kept : nullptr, keep);
                probe.lua.set_global(name, state.value());
                probe.lua.set_global("keep", keep.value());
            },
            ui_script::MemoryOwner::Host);
        ASSERT_TRUE(written) << written.error();
        has_keep = true;
    }

    SceneBuilder scene;
    ProjectID board_id = scene.add(board());
    EntityID square = scene.next<EntityID>();
    SnapshotInput input;
    editor_core::Selection selection;
    editor_core::SpatialSelection spatial;
    TimelineSnapshotInput timeline;
    LuaProbe probe;
    bool has_keep = false;
};

TEST_F(StateSnapshotTest, TopLevelKeysSpellTheSettings) {
    input.language = editor_core::Language::French;
    input.tool = editor_core::Tool::Pen;
    input.spatial_view = true;
    input.spatial_project = scene.next<ProjectID>();
    const std::string easings[] = {"Snappy", "Soft", "Snappy"};
    input.saved_easings = easings;
    probe.build([&](TableWriter& state) { snapshot().write(state); });

    EXPECT_EQ(probe.eval("math.type(t.protocol_version) .. ' ' .. t.protocol_version"), "integer 1");
    EXPECT_EQ(probe.eval("t.language .. ' ' .. t.active_tool .. ' ' .. t.spatial_gizmo_mode"), "fr pen select");
    EXPECT_EQ(probe.eval("tostring(t.spatial_view) .. ' ' .. tostring(t.spatial_project)"), "true nil");
    EXPECT_EQ(probe.eval("t.spatial_transform_space .. ' ' .. t.viewport.pixels_per_point"), "global 2.0");
    EXPECT_EQ(probe.eval("#t.hub.recent_documents .. ' ' .. #t.hub.showcase_projects"), "0 0");
    EXPECT_EQ(probe.eval("tostring(t.hub.showcase_loading)"), "false");
    EXPECT_EQ(probe.eval("table.concat(t.saved_easings, ',')"), "Snappy,Soft,Snappy");
    EXPECT_EQ(probe.eval("t.timeline.project .. ' ' .. t.scene.projects[1].name"),
              reference_string(board_id) + " Board");
    EXPECT_EQ(probe.eval("t.selection.kind .. t.spatial_selection.kind .. t.export.state"), "nonenoneidle");
    EXPECT_EQ(
        probe.eval("keys(t)"),
        "active_tool,authoring,autosave,dismiss_overlays,editor_mode,export,export_presets,font_catalog,generation,hub,"
        "import_report,language,motion_presets,open_export,protocol_version,saved_easings,scene,selection,"
        "spatial_gizmo_mode,"
        "spatial_helpers_visible,spatial_selection,spatial_transform_space,spatial_view,system_fonts,templates,"
        "theme,timeline,viewport");

    input.spatial_project = board_id;
    probe.build([&](TableWriter& state) { snapshot().write(state); });
    EXPECT_EQ(probe.eval("t.spatial_project"), reference_string(board_id));
}

TEST_F(StateSnapshotTest, AHubPreviewOutOfBoundsIsLeftOutInsteadOfFailingTheSnapshot) {
    const std::string long_name(1025, 'x');
    const PreviewMetadata recent[] = {
        {"first", "First", "first.lumenfold", 1920, 1080, 5},
        {"flat", "Flat", "flat.lumenfold", 1920, 0, 5},
        {"long", long_name, "long.lumenfold", 100, 100, 1},
        {"last", "Last", "last.lumenfold", 100, 50, 0},
    };
    input.recent_documents = recent;
    ASSERT_TRUE(snapshot().check());
    probe.build([&](TableWriter& state) { snapshot().write(state); });
    EXPECT_EQ(probe.eval("#t.hub.recent_documents"), "2");
    EXPECT_EQ(probe.eval("t.hub.recent_documents[1].id .. t.hub.recent_documents[2].id"), "firstlast");
    EXPECT_EQ(probe.eval("t.hub.recent_documents[2].duration_seconds"), "0");
}

TEST_F(StateSnapshotTest, FullHubListsAppearWhole) {
    const std::vector<PreviewMetadata> recent(12, {"recent", "Recent", "recent.lumenfold", 100, 100, 1});
    const std::vector<PreviewMetadata> showcase(96, {"showcase", "Showcase", "showcase.lumenfold", 100, 100, 1});
    input.recent_documents = recent;
    input.showcase_projects = showcase;
    input.hub_showcase_loading = true;
    ASSERT_TRUE(snapshot().check());
    probe.build([&](TableWriter& state) { snapshot().write(state); });
    EXPECT_EQ(probe.eval("#t.hub.recent_documents .. ' ' .. #t.hub.showcase_projects"), "12 96");
    EXPECT_EQ(probe.eval("tostring(t.hub.showcase_loading)"), "true");
    const std::vector<PreviewMetadata> too_many(13, recent.front());
    input.recent_documents = too_many;
    EXPECT_FALSE(snapshot().check());
}

TEST_F(StateSnapshotTest, ChecksRefuseWhatTheSnapshotCannotShow) {
    input.viewport.pixels_per_point = 0;
    EXPECT_FALSE(snapshot().check());
    input.viewport.pixels_per_point = 1;
    timeline.rate = 8;
    EXPECT_FALSE(snapshot().check());
    timeline.rate = 1;
    EXPECT_TRUE(snapshot().check());
}

TEST_F(StateSnapshotTest, UnchangedProjectsTemplatesAndFontsAreKeptFromFrameToFrame) {
    const ProjectID other = scene.add(board("Other"));
    const TemplateSummary templates[] = {{.slug = "bold-title"}};
    input.templates = templates;
    SnapshotCache cache;
    frame(cache, "first");
    scene.scene.projects.at(other).name = "Renamed";
    frame(cache, "second");

    EXPECT_EQ(probe.eval("rawequal(first.scene.projects[1], second.scene.projects[1])"), "true");
    EXPECT_EQ(probe.eval("rawequal(first.scene.projects[2], second.scene.projects[2])"), "false");
    EXPECT_EQ(probe.eval("second.scene.projects[2].name"), "Renamed");
    EXPECT_EQ(probe.eval("rawequal(first.templates, second.templates)"), "true");
    EXPECT_EQ(probe.eval("rawequal(first.font_catalog, second.font_catalog)"), "true");
    EXPECT_EQ(probe.eval("rawequal(first.selection, second.selection)"), "false");
    EXPECT_EQ(cache.counts().projects_reused, 1u);

    // Reordering entities changes the table, though the projects compare equal.
    Project& project = scene.scene.projects.at(board_id);
    project.entities.insert_at(0, scene.next<EntityID>(), new_text_entity({.content = "First"}));
    frame(cache, "third");
    EXPECT_EQ(probe.eval("#third.scene.projects[1].entities"), "2");
    const EntityID moved = project.entities.begin()->first;
    Entity entity = project.entities.at(moved);
    project.entities.erase(moved);
    project.entities.insert(moved, entity);
    frame(cache, "fourth");
    EXPECT_EQ(probe.eval("fourth.scene.projects[1].entities[2].id"), reference_string(moved));
}

TEST_F(StateSnapshotTest, TheHubsListsAreKeptUntilOneOfTheirEntriesChanges) {
    const std::vector<PreviewMetadata> recent{{"a", "Alpha", "a.lumenfold", 100, 50, 2}};
    const std::vector<PreviewMetadata> showcase{{"s", "Showcase", "s.lumenfold", 100, 50, 1}};
    input.recent_documents = recent;
    input.showcase_projects = showcase;
    SnapshotCache cache;
    frame(cache, "first");
    frame(cache, "second");
    EXPECT_EQ(probe.eval("rawequal(first.hub.recent_documents, second.hub.recent_documents)"), "true");
    EXPECT_EQ(probe.eval("rawequal(first.hub.showcase_projects, second.hub.showcase_projects)"), "true");

    const std::vector<PreviewMetadata> renamed{{"a", "Alpha 2", "a.lumenfold", 100, 50, 2}};
    input.recent_documents = renamed;
    frame(cache, "third");
    EXPECT_EQ(probe.eval("third.hub.recent_documents[1].name"), "Alpha 2");
    EXPECT_EQ(probe.eval("rawequal(second.hub.showcase_projects, third.hub.showcase_projects)"), "true");
    const std::vector<PreviewMetadata> longer{{"a", "Alpha 2", "a.lumenfold", 100, 50, 3}};
    input.recent_documents = longer;
    frame(cache, "fourth");
    EXPECT_EQ(probe.eval("fourth.hub.recent_documents[1].duration_seconds"), "3");
}

TEST_F(StateSnapshotTest, EditingOneLayerRebuildsOnlyWhatShowsIt) {
    Project& project = scene.scene.projects.at(board_id);
    const EntityID other = scene.next<EntityID>();
    project.entities.insert(other, new_text_entity({.content = "Title"}));
    project.timeline.edit().clips.insert(scene.next<ClipID>(), AnimationClip{.name = "Move", .target = other});
    SnapshotCache cache;
    frame(cache, "first");
    project.entities.at(square).transform.position.x = 30;
    frame(cache, "second");
    const auto same = [&](const std::string& path) {
        return probe.eval("rawequal(first." + path + ", second." + path + ")");
    };
    EXPECT_EQ(same("scene.projects[1]"), "false");
    // The layers show the same, and no row of the moved project is written before a script reads it.
    EXPECT_EQ(same("scene.projects[1].layers"), "true");
    EXPECT_EQ(probe.eval("tostring(rawget(second.scene.projects[1].entities, 1)) .. "
                         "#second.scene.projects[1].entities"),
              "nil2");
    EXPECT_EQ(probe.eval("second.scene.projects[1].entities[1].transform.x"), "30");
    EXPECT_EQ(same("timeline.clips"), "true");

    project.entities.at(other).name = "Headline";
    frame(cache, "third");
    EXPECT_EQ(probe.eval("rawequal(second.timeline.clips, third.timeline.clips)"), "false");
    EXPECT_EQ(probe.eval("third.timeline.clips[1].target_name"), "Headline");
    EXPECT_EQ(probe.eval("third.scene.projects[1].hierarchy[1].name"), "Rectangle");
    EXPECT_EQ(probe.eval("rawequal(second.scene.projects[1].layers, third.scene.projects[1].layers)"), "false");
    EXPECT_EQ(probe.eval("third.scene.projects[1].layers[1].name .. third.scene.projects[1].layers[2].name"),
              "HeadlineRectangle");
}

TEST_F(StateSnapshotTest, KeptClipRowsFollowTheirClipTheirTargetAndTheClipsBesideThem) {
    Project& project = scene.scene.projects.at(board_id);
    const EntityID title = scene.next<EntityID>();
    project.entities.insert(title, new_text_entity({.content = "Title"}));
    project.hierarchy.push_back(title);
    const auto fade_in = [&](HierarchyNode target, double start) {
        const PropertyTrack opacity{
            scene.next<TrackID>(),
            PropertyKind::Opacity,
            TrackBlend::Replace,
            {{scene.next<KeyframeID>(), 0, 0.0f, LinearEasing{}}, {scene.next<KeyframeID>(), 1, 1.0f, LinearEasing{}}}};
        const ClipID id = scene.next<ClipID>();
        project.timeline.edit().clips.insert(id, AnimationClip{.name = "Fade",
                                                               .target = target,
                                                               .phase = ClipPhase::In,
                                                               .start_seconds = start,
                                                               .duration_seconds = 2,
                                                               .tracks = {opacity}});
        return id;
    };
    fade_in(square, 0);
    const ClipID overlapping = fade_in(square, 1);
    const ClipID on_title = fade_in(title, 0);
    SnapshotCache cache;
    frame(cache, "first");
    EXPECT_EQ(probe.eval("first.timeline.clips[1].lifecycle_conflict"), "true");
    const auto row_kept = [&](const char* before, const char* now, int row) {
        const std::string path = std::string(".timeline.clips[") + std::to_string(row) + "]";
        return probe.eval("rawequal(" + std::string(before) + path + ", " + now + path + ")");
    };

    // A keyframe of one clip changes: only its row is new.
    const auto clips = [&]() -> ClipMap& { return project.timeline.edit().clips; };
    clips().at(on_title).tracks[0].keyframes[1].value = 0.5f;
    frame(cache, "second");
    EXPECT_EQ(probe.eval("second.timeline.clips[3].tracks[1].keyframes[2].value.value"), "0.5");
    EXPECT_EQ(row_kept("first", "second", 1), "true");
    EXPECT_EQ(row_kept("first", "second", 2), "true");
    EXPECT_EQ(row_kept("first", "second", 3), "false");
    const std::uint64_t reused = cache.counts().clip_rows_reused;
    EXPECT_EQ(reused, 2u);

    // The target is renamed: the rows of its clips show the new name, the others stay.
    project.entities.at(title).name = "Headline";
    frame(cache, "third");
    EXPECT_EQ(probe.eval("third.timeline.clips[3].target_name"), "Headline");
    EXPECT_EQ(probe.eval("third.timeline.clips[3].stack_name"), "Headline");
    EXPECT_EQ(row_kept("second", "third", 1), "true");
    EXPECT_EQ(row_kept("second", "third", 3), "false");

    // The clip beside the first moves away: the first clip is unchanged, but its row no longer shows a conflict.
    clips().at(overlapping).start_seconds = 5;
    frame(cache, "fourth");
    EXPECT_EQ(probe.eval("fourth.timeline.clips[1].lifecycle_conflict"), "false");
    EXPECT_EQ(probe.eval("fourth.timeline.clips[2].start_seconds"), "5");
    EXPECT_EQ(row_kept("third", "fourth", 3), "true");

    // A clip's name changes, and one clip is removed: every row matches a fresh table.
    clips().at(on_title).name = "Rise";
    clips().erase(overlapping);
    frame(cache, "fifth");
    probe.build([&](TableWriter& table) { snapshot().write(table); }, "fresh");
    EXPECT_EQ(probe.eval("fifth.timeline.clips[2].name"), "Rise");
    EXPECT_EQ(probe.eval("#fifth.timeline.clips"), "2");
    EXPECT_EQ(probe.eval("same_data(fifth.timeline, fresh.timeline)"), "true");
    EXPECT_GT(cache.counts().clip_rows_reused, reused);
}

TEST_F(StateSnapshotTest, TablesThatFillThemselvesHoldWhatATableWrittenWholeHolds) {
    const ProjectID linked = scene.add(board("Linked"));
    Project& project = scene.scene.projects.at(board_id);
    Shape path{
        PathGeometry{{{{{{0, 0}, std::nullopt, Position{1, 2}}, {{4, 4}, Position{3, 3}, std::nullopt}}, true}}}};
    path.fill = WireFill{{1, 0.5f, 0, 1}, RadialGradient{{2, 2}, 3, {{0, {1, 1, 1, 1}}, {1, {0, 0, 0, 0.5f}}}}};
    path.stroke = WireStroke{.color = {0, 0, 1, 1}, .width = 2, .dash_pattern = {4, 2}};
    const EntityID outline = scene.next<EntityID>();
    project.entities.insert(outline, new_shape_entity(path));
    Shape star{StarGeometry{{5, 5}, 10, 4, 6, 15}};
    star.fill = WireFill{{0, 1, 0, 1}, LinearGradient{{0, 0}, {10, 0}, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}}};
    Entity glowing = new_shape_entity(star);
    glowing.effects.push_back({scene.next<EffectID>(), GlowEffect{4, 2, {1, 1, 0, 1}}});
    const EntityID star_id = scene.next<EntityID>();
    project.entities.insert(star_id, glowing);
    project.entities_3d.insert(star_id, Entity3d{.geometry = SphereGeometry3d{}, .bevel_segments = 5});
    const EntityID title = scene.next<EntityID>();
    project.entities.insert(title, new_text_entity({.content = "Title"}));
    project.hierarchy = {square, outline, star_id, title};
    const auto track = [&](PropertyKind property, std::vector<Keyframe> keyframes) {
        return PropertyTrack{scene.next<TrackID>(), property, TrackBlend::Replace, std::move(keyframes)};
    };
    const ClipID moving = scene.next<ClipID>();
    project.timeline.edit().clips.insert(
        moving, AnimationClip{.name = "Move",
                              .target = star_id,
                              .start_seconds = 1,
                              .duration_seconds = 2,
                              .tracks = {track(PropertyKind::PositionX,
                                               {{scene.next<KeyframeID>(), 0, 1.0f, LinearEasing{}},
                                                {scene.next<KeyframeID>(), 1, 9.0f, CubicBezierEasing{0.2f, 0, 1, 1}}}),
                                         track(PropertyKind::FillColor, {{scene.next<KeyframeID>(), 0.5f,
                                                                          Color{1, 0, 0, 1}, StepsEasing{2}}})}});
    project.timeline.edit().clips.insert(scene.next<ClipID>(), AnimationClip{.name = "Still", .target = title});
    project.next_project = linked;
    scene.scene.projects.at(linked).timeline.edit().clips.insert(
        scene.next<ClipID>(),
        AnimationClip{.name = "Fade",
                      .target = square,
                      .duration_seconds = 1,
                      .tracks = {track(PropertyKind::Opacity, {{scene.next<KeyframeID>(), 1, 0.0f, LinearEasing{}}})}});

    // Each case changes the document further and compares both ways of writing it, read in another order each time.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"t.timeline.clips[1].tracks[2].keyframes[1].value.value.r", [] {}},
        {"#t.scene.projects[1].entities[3].effects",
         [&] {
             project.entities.at(outline).kind = new_shape_entity({EllipseGeometry{{3, 3}}}).kind;
         }},
        {"t.scene.projects[1].entities[3].three_d.bevel_segments", [&] { timeline.composition_root = board_id; }},
        {"next(t.scene.projects[1].entities[2].kind.geometry)",
         [&] {
             project.entities.at(star_id).effects.clear();
             timeline.composition_root.reset();
             timeline.project = linked;
         }},
    };
    for (const auto& [first_read, edit] : cases) {
        edit();
        probe.build([&](TableWriter& state) { snapshot().write(state); });
        probe.build([&](TableWriter& state) { snapshot().write_whole(state); }, "whole");
        probe.eval(first_read);
        EXPECT_EQ(probe.eval("same_data(t, whole)"), "true") << "after reading " << first_read;
    }
}

TEST_F(StateSnapshotTest, ATableFillsItselfWithTheDocumentAsItWasBuiltAndKeepsWhatAScriptWrote) {
    Project& project = scene.scene.projects.at(board_id);
    const ClipID clip = scene.next<ClipID>();
    const PropertyTrack fade{scene.next<TrackID>(),
                             PropertyKind::Opacity,
                             TrackBlend::Replace,
                             {{scene.next<KeyframeID>(), 0, 0.0f, LinearEasing{}}}};
    project.timeline.edit().clips.insert(clip, AnimationClip{.name = "Fade", .target = square, .tracks = {fade}});
    std::get<Shape>(project.entities.at(square).kind).fill = WireFill{{1, 1, 1, 1}, {}};
    probe.build([&](TableWriter& state) { snapshot().write(state); });
    EXPECT_EQ(
        probe.eval("rawlen(t.timeline.clips[1].tracks) .. tostring(getmetatable(t.timeline.clips[1].tracks) ~= nil)"),
        "0true")
        << "the tracks wait until read";
    EXPECT_EQ(probe.eval("tostring(rawget(t.scene.projects[1].entities, 1))"), "nil")
        << "a layer's row waits until it is read";
    project.timeline.edit().clips.at(clip).tracks.clear();
    project.entities.at(square).kind = new_shape_entity({EllipseGeometry{{1, 1}}}).kind;
    project.entities.at(square).transform.position.x = 42;

    EXPECT_EQ(probe.eval("#t.timeline.clips[1].tracks .. t.timeline.clips[1].tracks[1].property"), "1opacity");
    EXPECT_EQ(probe.eval("t.scene.projects[1].entities[1].kind.geometry.type"), "rectangle");
    EXPECT_EQ(probe.eval("(function() local f = t.scene.projects[1].entities[1].kind.fill f.kind = 'mine' "
                         "return f.kind .. ' ' .. f.a end)()"),
              "mine 1.0");
    EXPECT_EQ(probe.eval("getmetatable(t.timeline.clips[1].tracks)"), "nil");
    // A key written into a waiting row comes beside what the row waited for, as the document was.
    EXPECT_EQ(probe.eval("(function() local e = t.scene.projects[1].entities[1] e.note = 'mine' "
                         "return e.note .. ' ' .. rawget(e, 'transform').x .. ' ' .. #e.effects end)()"),
              "mine 0.0 0");
}

TEST_F(StateSnapshotTest, AFrameThatFailsAfterTheSnapshotIsNotTrusted) {
    SnapshotCache cache;
    frame(cache, "first");
    scene.scene.projects.at(board_id).name = "Renamed";
    const auto failed = probe.lua.protect(
        [&] {
            TableWriter state = probe.lua.new_table();
            const LuaValue kept = probe.lua.run("return keep");
            TableWriter keep = probe.lua.new_table();
            snapshot(&cache).write_keeping(state, &kept, keep);
            ui_script::reject("render failed");
        },
        ui_script::MemoryOwner::Host);
    ASSERT_FALSE(failed);
    scene.scene.projects.at(board_id).name = "Board";
    frame(cache, "second");
    EXPECT_EQ(probe.eval("second.scene.projects[1].name"), "Board");
    EXPECT_EQ(probe.eval("rawequal(first.scene.projects[1], second.scene.projects[1])"), "false");
    frame(cache, "third");
    EXPECT_EQ(probe.eval("rawequal(second.scene.projects[1], third.scene.projects[1])"), "true");
}

TEST_F(StateSnapshotTest, AKeepTableFromAnotherStateIsNotTrusted) {
    SnapshotCache cache;
    frame(cache, "first");
    has_keep = false; // as after a reload: no keep table
    frame(cache, "second");
    EXPECT_EQ(probe.eval("rawequal(first.scene.projects[1], second.scene.projects[1])"), "false");
    ASSERT_EQ(probe.eval("(function() keep.generation = 99 return 1 end)()"), "1");
    frame(cache, "third");
    EXPECT_EQ(probe.eval("rawequal(second.scene.projects[1], third.scene.projects[1])"), "false");
}

TEST_F(StateSnapshotTest, TheEmbeddedPanelsRenderAndRespondWithAFullSnapshot) {
    ScriptRuntime runtime = loaded_runtime();
    SnapshotCache cache;
    selection = {LayerItem{board_id, square}};
    for (const auto mode : {editor_core::EditorMode::Edit, editor_core::EditorMode::Animate}) {
        input.mode = mode;
        const StateSnapshot source = snapshot(&cache);
        const auto intents = run_frame(runtime, source);
        EXPECT_TRUE(intents) << intents.error();
    }
    input.hub_visible = true;
    const PreviewMetadata recent[] = {{"first", "First", "first.lumenfold", 1920, 1080, 5}};
    input.recent_documents = recent;
    const auto hub = run_frame(runtime, snapshot(&cache));
    EXPECT_TRUE(hub) << hub.error();
    EXPECT_EQ(cache.counts().projects_reused, 2u);
}

} // namespace
} // namespace corvane::editor::test
