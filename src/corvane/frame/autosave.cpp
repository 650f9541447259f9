#include "corvane/frame/autosave.hpp"

#include "corvane/app/app.hpp"
#include "corvane/app/unsaved_changes.hpp"
#include "corvane/events/input_queue.hpp"

#include <utility>

namespace corvane::shell {
namespace {

constexpr std::string_view autosave_notice_kind = "autosave";

void tell_window(App& app, std::string_view state, std::string message) {
    editor::post_notice(app.editor.autosave_notice, autosave_notice_kind, state, std::move(message));
    request_frame(app);
}

/// Takes in a finished write; `wait` blocks until there is one.
void collect_write(App& app, bool wait) {
    std::optional<Autosave::Writing>& writing = app.autosave.writing;
    if (!writing) return;
    if (!wait && writing->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    const auto written = writing->done.get();
    const std::uint64_t revision = writing->revision;
    writing.reset();
    if (written) {
        app.store.snapshot_is_ours = true;
        app.autosave.written_revision = revision;
        if (std::exchange(app.autosave.failing, false)) tell_window(app, editor::notice_success, {});
        return;
    }
    const std::string sentence = project_store::describe(written.error());
    project_store::report_to_standard_error(fmt::format("autosave failed: {}", sentence));
    // Once while it lasts: a full disk fails every write, and the user goes on working past the last snapshot.
    if (!std::exchange(app.autosave.failing, true)) tell_window(app, editor::notice_error, sentence);
}

} // namespace

void keep_autosave_current(App& app) {
    collect_write(app, false);
    const bool unsaved = document_has_unsaved_changes(app.editor);
    if (!unsaved) {
        // A snapshot still being written is removed once it is there.
        if (app.autosave.writing) return;
        project_store::discard_own_snapshot(
            app.store, "failed to clear stale recovery snapshot: ", project_store::report_to_standard_error);
        if (!app.store.snapshot_is_ours) app.autosave.written_revision.reset();
        return;
    }
    const Instant now = app.now();
    if (now < app.next_autosave || app.autosave.writing) return;
    app.next_autosave = now + autosave_interval;
    const std::uint64_t revision = app.editor.document.scene_revision;
    if (app.autosave.written_revision == revision || !app.store.recovery_lock) return;
    // The copy shares its payloads with the document, which copies whatever it edits meanwhile.
    app.autosave.writing = Autosave::Writing{
        .done = std::async(
            std::launch::async,
            [folder = app.store.recovery_folder, key = app.store.recovery_lock->key(), scene = app.editor.scene()] {
                return project_store::save_recovery_snapshot(folder, key, scene);
            }),
        .revision = revision,
    };
}

void finish_autosave(App& app) { collect_write(app, true); }

} // namespace corvane::shell
