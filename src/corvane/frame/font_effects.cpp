#include "corvane/frame/font_effects.hpp"

namespace corvane::shell {
namespace {

/// The channel of a new job, unless one is running.
std::optional<Channel<font_catalog::FontWorkerEvent>> new_font_request(App& app) {
    if (app.font_request) {
        set_font_request_failed(app.editor, "Another font request is already running");
        return std::nullopt;
    }
    Channel<font_catalog::FontWorkerEvent> channel;
    app.font_request = channel;
    // The frame update asks the job at once, and then often until it answers.
    app.next_redraw = app.now();
    return channel;
}

} // namespace

void set_font_request_failed(editor::EditorApplication& editor, std::string message) {
    editor.font_catalog.status = "failed";
    editor.font_catalog.message = std::move(message);
    editor.font_catalog.downloading_id.clear();
}

void perform(App& app, const editor::effect::FetchFontCatalog&) {
    if (auto channel = new_font_request(app)) font_catalog::start_font_catalog_job(std::move(*channel));
}

void perform(App& app, const editor::effect::DownloadWebFont& effect) {
    auto channel = new_font_request(app);
    if (!channel) return;
    font_catalog::start_font_download_job(std::move(*channel), {
                                                                   .font_id = effect.id,
                                                                   .family = effect.family,
                                                                   .subset = effect.subset,
                                                                   .project = effect.project,
                                                                   .weight = effect.weight,
                                                                   .style = effect.style,
                                                                   .target = effect.target,
                                                               });
}

} // namespace corvane::shell
