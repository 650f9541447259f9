#pragma once

#include "layer_fixture.hpp"

#include <vector>

namespace corvane::editor::test {

/// A board of layers in animate mode, with a playhead the test sets.
class AnimationTest : public LayerTest {
protected:
    ProjectID board_in_animate_mode(std::size_t layers, double timeline_seconds = 5) {
        board = add_project();
        this->layers = add_layers(board, layers);
        set_timeline(timeline_seconds);
        enter_animate_mode();
        return board;
    }

    void set_timeline(double seconds, double frames_per_second = 60) {
        TimelineSettings settings = project(board).timeline->settings;
        settings.duration_seconds = seconds;
        settings.frames_per_second = frames_per_second;
        apply(EditProject{board, SetTimelineSettings{settings}});
    }

    void set_playhead(double seconds) { app.playback.clocks[board].time = seconds; }

    void select_layers(std::initializer_list<std::size_t> indices) {
        app.selection.clear();
        for (const std::size_t index : indices) app.selection.push_back(editor_core::LayerItem{board, layers[index]});
    }

    /// A text layer on top of the board.
    EntityID add_text_layer(std::string content) {
        const EntityID text = app.environment.ids.next<EntityID>();
        apply(EditProject{board, AddEntity{text, new_text_entity({.content = std::move(content)})}});
        return text;
    }

    const ClipMap& clips() { return project(board).timeline->clips; }
    std::vector<AnimationClip> clip_list() { return {clips().values().begin(), clips().values().end()}; }
    const AnimationClip& last_clip() { return clips().entry_at(clips().size() - 1).second; }
    ClipID last_clip_id() { return clips().entry_at(clips().size() - 1).first; }
    double timeline_seconds() { return project(board).timeline->settings.duration_seconds; }
    std::size_t undo_steps() { return app.document.history.undo.size(); }

    intent::Reference board_reference() { return intent::reference_string(board); }

    /// A clip of the first layer from 1 s to 3 s, with one track of `property` holding a key at each position.
    ClipID add_clip(std::vector<std::pair<float, KeyframeValue>> keys,
                    AnimatedProperty property = PropertyKind::Opacity, std::size_t layer = 0) {
        AnimationClip clip{.name = "Clip", .target = layers[layer]};
        clip.start_seconds = 1;
        clip.duration_seconds = 2;
        PropertyTrack track{app.environment.ids.next<TrackID>(), property};
        for (auto& [position, value] : keys)
            track.keyframes.push_back({app.environment.ids.next<KeyframeID>(), position, value});
        clip.tracks.push_back(std::move(track));
        return insert_clip(std::move(clip));
    }
    ClipID insert_clip(AnimationClip clip) {
        const ClipID id = app.environment.ids.next<ClipID>();
        apply(EditProject{board, AddClip{id, std::move(clip)}});
        return id;
    }

    const AnimationClip& clip(ClipID id) { return clips().at(id); }
    const PropertyTrack& first_track(ClipID id) { return clip(id).tracks.front(); }
    intent::KeyframeHandleRef handle(ClipID id, std::size_t keyframe, std::size_t track = 0) {
        const PropertyTrack& chosen = clip(id).tracks[track];
        return {intent::reference_string(id), intent::reference_string(chosen.id),
                intent::reference_string(chosen.keyframes[keyframe].id)};
    }
    intent::Reference track_reference(ClipID id, std::size_t track = 0) {
        return intent::reference_string(clip(id).tracks[track].id);
    }

    ProjectID board;
    std::vector<EntityID> layers;
};

} // namespace corvane::editor::test
