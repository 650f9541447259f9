#include "snapshot_fixture.hpp"

#include "corvane_editor/script_ui/snapshot/timeline_snapshot.hpp"
#include "corvane_intent/reference.hpp"

#include <limits>

namespace corvane::editor::test {
namespace {

using namespace document;
using namespace editor::snapshot;
using intent::reference_string;
using ui_script::TableWriter;

AnimationClip fade_clip(HierarchyNode target, ClipPhase phase, double start, double duration,
                        TrackBlend blend = TrackBlend::Replace) {
    AnimationClip clip{.name = "Fade", .target = target, .phase = phase};
    clip.start_seconds = start;
    clip.duration_seconds = duration;
    clip.tracks.push_back({.property = PropertyKind::Opacity, .blend = blend});
    return clip;
}

class TimelineSnapshot : public testing::Test {
protected:
    void build(TimelineSnapshotInput input) {
        probe.build([&](TableWriter& table) { write_timeline(table, scene.scene.projects, input, waveforms); });
    }
    Timeline& timeline(ProjectID id) { return scene.scene.projects.at(id).timeline.edit(); }
    ClipID add_clip(ProjectID project, AnimationClip clip) {
        const auto id = scene.next<ClipID>();
        timeline(project).clips.insert(id, std::move(clip));
        return id;
    }

    SceneBuilder scene;
    ProjectID first = scene.add(board("First"));
    EntityID entity = scene.next<EntityID>();
    std::vector<WaveformSummary> waveforms;
    LuaProbe probe;
};

TEST_F(TimelineSnapshot, WithoutAProjectItIsUnavailable) {
    build({});
    EXPECT_EQ(probe.eval("keys(t) .. ' ' .. #t.clips"), "available,clips,media_tracks 0");
    build({.composition_root = scene.next<ProjectID>()});
    EXPECT_EQ(probe.eval("keys(t)"), "available,clips,media_tracks,projects");
}

TEST_F(TimelineSnapshot, HeaderSanitisesTheStoredSettings) {
    timeline(first).settings = {.duration_seconds = 4, .frames_per_second = 0, .playback = TimelinePlayback::PingPong};
    build({.time = 9, .rate = 2, .project = first, .playing = true});
    EXPECT_EQ(probe.eval("t.frames_per_second .. ' ' .. t.time_seconds .. ' ' .. t.playback"), "60.0 4.0 ping_pong");
    EXPECT_EQ(probe.eval("t.project_name .. ' ' .. t.playback_rate .. ' ' .. tostring(t.playing)"), "First 2.0 true");
    EXPECT_EQ(probe.eval("t.composition"), "nil");
}

TEST_F(TimelineSnapshot, ClipsAreSanitisedAndKeyframesPlacedInTime) {
    scene.scene.projects.at(first).entities.insert(entity, new_text_entity({.content = "Hi"}));
    AnimationClip clip = fade_clip(entity, ClipPhase::Custom, -2, 4);
    clip.tracks[0].keyframes = {{scene.next<KeyframeID>(), 0.5f, 1.0f, LinearEasing{}},
                                {scene.next<KeyframeID>(), 1.7f, 0.0f, StepsEasing{0}}};
    clip.tracks.push_back({.property = PropertyKind::TextTransition});
    const ClipID id = add_clip(first, clip);
    AnimationClip lost = fade_clip(scene.next<EntityID>(), ClipPhase::In, 0, std::numeric_limits<double>::infinity());
    lost.text_transition = TextTransitionParameters{3, 2, 0.1f, 0.25f};
    add_clip(first, lost);
    build({.project = first});

    EXPECT_EQ(probe.eval("t.clips[1].id"), reference_string(id));
    EXPECT_EQ(probe.eval("t.clips[1].start_seconds .. ' ' .. t.clips[1].end_seconds"), "0.0 4.0");
    EXPECT_EQ(probe.eval("t.clips[1].tracks[1].keyframes[1].time_seconds"), "2");
    EXPECT_EQ(probe.eval("t.clips[1].tracks[1].keyframes[2].position"), "1");
    EXPECT_EQ(probe.eval("t.clips[1].tracks[2].track_index .. ' ' .. t.clips[1].tracks[2].property"),
              "2 text_transition");
    EXPECT_EQ(probe.eval("t.clips[1].text_transition.blur_radius .. ' ' .. t.clips[1].text_transition.settle_start"),
              "12.0 0.5");
    EXPECT_EQ(probe.eval("t.clips[1].type_on_appearance"), "nil");
    EXPECT_EQ(probe.eval("t.clips[1].target_name .. ' ' .. t.clips[1].target_kind"), "Text entity");
    // A target that is gone keeps its reference; a clip without a transition track has no transition table.
    EXPECT_EQ(probe.eval("t.clips[2].target_name .. '|' .. t.clips[2].stack_name"),
              "Missing component|Missing component");
    EXPECT_EQ(probe.eval("t.clips[2].text_transition"), "nil");
    EXPECT_EQ(probe.eval("t.clips[2].duration_seconds"), "0");
}

TEST_F(TimelineSnapshot, OnlyOverlappingEntrancesConflict) {
    struct Case {
        const char* name;
        AnimationClip first, second;
        const char* expected;
    };
    const Case cases[] = {
        {"overlap", fade_clip(entity, ClipPhase::In, 0, 2), fade_clip(entity, ClipPhase::In, 1, 2), "true true"},
        {"touching", fade_clip(entity, ClipPhase::In, 0, 1), fade_clip(entity, ClipPhase::In, 1, 1), "false false"},
        {"loop", fade_clip(entity, ClipPhase::In, 0, 2), fade_clip(entity, ClipPhase::Loop, 1, 2), "false false"},
        {"added opacity", fade_clip(entity, ClipPhase::In, 0, 2),
         fade_clip(entity, ClipPhase::In, 1, 2, TrackBlend::Add), "false false"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        timeline(first).clips = {};
        add_clip(first, test.first);
        add_clip(first, test.second);
        build({.project = first});
        EXPECT_EQ(
            probe.eval("tostring(t.clips[1].lifecycle_conflict) .. ' ' .. tostring(t.clips[2].lifecycle_conflict)"),
            test.expected);
    }
}

TEST_F(TimelineSnapshot, MediaTracksShowTheirAssetAndWaveform) {
    Project& project = scene.scene.projects.at(first);
    project.media.push_back(
        {.id = 255, .metadata = {.kind = MediaKind::Audio, .duration_seconds = 9, .container = "wav", .codec = "pcm"}});
    MediaTrack track{.name = "Music", .asset = 255};
    track.playback = {.trim_start_seconds = 1, .trim_end_seconds = 5, .playback_rate = 2};
    project.media_tracks.insert(scene.next<MediaTrackID>(), track);
    project.media_tracks.insert(scene.next<MediaTrackID>(), MediaTrack{.name = "Lost", .asset = 7});
    waveforms.push_back({"00000000000000ff", {{-0.5f, 0.25f}}});
    build({.project = first});

    EXPECT_EQ(probe.eval("t.media_tracks[1].asset .. ' ' .. t.media_tracks[1].kind"), "00000000000000ff audio");
    EXPECT_EQ(probe.eval("t.media_tracks[1].duration_seconds"), "2");
    EXPECT_EQ(probe.eval("t.media_tracks[1].waveform[1].minimum"), "-0.5");
    EXPECT_EQ(probe.eval("keys(t.media_tracks[2])"),
              "asset,duration_seconds,end_behavior,id,media_track,muted,name,playback_rate,solo,start_seconds,"
              "trim_end_seconds,trim_start_seconds,volume");
}

TEST_F(TimelineSnapshot, CompositionsShiftMembersAndStopAtACycle) {
    const ProjectID second = scene.add(board("Second"));
    scene.scene.projects.at(first).next_project = second;
    scene.scene.projects.at(second).next_project = first;
    timeline(first).settings.duration_seconds = 10;
    timeline(second).settings.duration_seconds = 5;
    AnimationClip clip = fade_clip(entity, ClipPhase::In, 1, 2);
    clip.tracks[0].keyframes = {{scene.next<KeyframeID>(), 0.5f, 1.0f, LinearEasing{}}};
    add_clip(second, clip);
    build({.time = 100, .rate = 3, .composition_root = first});

    EXPECT_EQ(probe.eval("#t.projects .. ' ' .. t.duration_seconds .. ' ' .. t.time_seconds"), "2 15.0 15.0");
    EXPECT_EQ(probe.eval("t.project_name .. ' ' .. t.playback .. ' ' .. t.playback_rate"),
              "First composition once 1.0");
    EXPECT_EQ(
        probe.eval("t.clips[1].project_index .. ' ' .. t.clips[1].start_seconds .. ' ' .. t.clips[1].end_seconds"),
        "2 11.0 13.0");
    EXPECT_EQ(probe.eval("t.clips[1].local_start_seconds .. ' ' .. t.clips[1].project"),
              "1.0 " + reference_string(second));
    EXPECT_EQ(probe.eval("t.clips[1].tracks[1].keyframes[1].time_seconds .. ' ' .. "
                         "t.clips[1].tracks[1].keyframes[1].local_time_seconds"),
              "12.0 2.0");
    EXPECT_EQ(probe.eval("tostring(t.read_only) .. ' ' .. tostring(t.has_3d)"), "true false");
}

} // namespace
} // namespace corvane::editor::test
