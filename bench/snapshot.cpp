#include "command.hpp"

#include "corvane_base/file.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_editor/script_ui/snapshot/state_snapshot.hpp"

#include <fmt/format.h>

#include <functional>

// Builds the scripts' state table for a document: afresh every frame, also with every row read as the panels read
// them, then keeping what did not change as the editor frame does: while nothing changes, while one layer moves,
// and while every layer does, as in a project that plays.

namespace corvane::bench {
namespace {

using namespace editor;
using ui_script::LuaReference;
using ui_script::LuaValue;
using ui_script::TableWriter;

constexpr std::uint64_t max_file_bytes = 512 * 1024 * 1024;
constexpr double default_frames = 100;

struct Measured {
    double milliseconds = 0;
};

/// What the timeline panel reads of every clip row when the rows it made no longer hold, and what the layers panel
/// reads of every entity row: the rows that fill themselves when read are filled.
constexpr std::string_view read_rows = R"lua(
return function(state)
    local count = 0
    for _, clip in ipairs(state.timeline.clips) do
        if clip.animation ~= nil and clip.stack ~= nil and clip.start_seconds ~= nil then count = count + 1 end
    end
    for _, project in ipairs(state.scene.projects) do
        for _, entity in ipairs(project.entities) do
            if entity.id ~= nil and entity.kind.type ~= nil then count = count + 1 end
        end
    end
    return count
end
)lua";

/// `keeping`: each frame gets the previous frame's keep table, as the runtime hands it over. `reader`, when given,
/// is called with the state table within the frame.
Result<Measured> measure(ui_script::LuaState& lua, const snapshot::StateSnapshot& source, std::size_t frames,
                         bool keeping, const std::function<void()>& before_frame,
                         const LuaReference* reader = nullptr) {
    std::optional<LuaReference> kept_tables;
    std::optional<LuaReference> state;
    double seconds = 0;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        before_frame();
        const Stopwatch watch;
        CORVANE_TRY(lua.protect(
            [&] {
                TableWriter table = lua.new_table();
                if (!keeping) {
                    source.write(table);
                } else {
                    std::optional<LuaValue> kept;
                    if (kept_tables) kept.emplace(kept_tables->get());
                    TableWriter keep = lua.new_table();
                    source.write_keeping(table, kept ? &*kept : nullptr, keep);
                    kept_tables.emplace(keep.value());
                }
                if (reader) reader->get().call({table.value()});
                state.emplace(table.value());
            },
            ui_script::MemoryOwner::Host));
        seconds += watch.seconds();
    }
    state.reset();
    kept_tables.reset();
    return Measured{1000 * seconds / static_cast<double>(frames)};
}

Result<std::string> snapshot_command(const Arguments& arguments) {
    const std::string path = CORVANE_TRY(arguments.positional(0));
    const auto frames = static_cast<std::size_t>(CORVANE_TRY(arguments.number("--frames", default_frames)));
    const auto bytes = read_file(path, max_file_bytes);
    if (!bytes) return fail(fmt::format("cannot read '{}': {}", path, bytes.error().cause.message()));
    const auto file = document::decode_document_file(text_of(*bytes));
    if (!file) return fail(describe(file.error()));
    document::Scene scene = std::move(file->scene);

    std::size_t entities = 0;
    for (const auto& [id, project] : scene.projects) entities += project.entities.size();
    snapshot::SnapshotInput input;
    input.viewport = {1600, 800, 1, 0};
    snapshot::TimelineSnapshotInput timeline;
    if (!scene.projects.empty() && !arguments.flag("--without-timeline"))
        timeline.project = scene.projects.entry_at(0).first;
    const editor_core::Selection selection;
    const editor_core::SpatialSelection spatial;
    snapshot::SnapshotCache cache;
    const snapshot::StateSnapshot source(input, scene, selection, spatial, timeline, &cache);

    // As while dragging a layer: one entity of the first project moves every frame.
    std::size_t moved = 0;
    const auto move_one = [&] {
        if (scene.projects.empty()) return;
        document::EntityMap& map = scene.projects.entry_at(0).second.entities;
        if (map.size() == 0) return;
        map.entry_at(moved++ % map.size()).second.transform.position.x += 1;
    };
    // As while a project plays: every entity of the first project moves every frame.
    const auto move_all = [&] {
        if (scene.projects.empty()) return;
        for (auto& [id, entity] : scene.projects.entry_at(0).second.entities) entity.transform.position.x += 1;
    };
    const auto nothing = [] {};

    auto lua = ui_script::LuaState::create();
    if (!lua) return fail(lua.error());
    const Measured afresh = CORVANE_TRY(measure(*lua, source, frames, false, nothing));
    const LuaReference reader =
        CORVANE_TRY(lua->protect([&] { return LuaReference(lua->run(read_rows, "=read_rows")); }));
    const Measured afresh_read = CORVANE_TRY(measure(*lua, source, frames, false, nothing, &reader));
    const Measured kept = CORVANE_TRY(measure(*lua, source, frames, true, nothing));
    const Measured dragging = CORVANE_TRY(measure(*lua, source, frames, true, move_one));
    const Measured playing = CORVANE_TRY(measure(*lua, source, frames, true, move_all));
    return fmt::format(
        R"({{"entities":{},"frames":{},"afresh_ms":{:.4f},"afresh_rows_read_ms":{:.4f},"unchanged_ms":{:.4f},)"
        R"("one_moving_ms":{:.4f},"all_moving_ms":{:.4f}}})",
        entities, frames, afresh.milliseconds, afresh_read.milliseconds, kept.milliseconds, dragging.milliseconds,
        playing.milliseconds);
}

const Command command("snapshot", "FILE [--frames N] [--without-timeline]", snapshot_command);

} // namespace
} // namespace corvane::bench
