#include "corvane/app/showcase_loading.hpp"

#include "corvane_showcase/showcase_loader.hpp"

namespace corvane::shell {

void start_showcase_loading(App& app, ByteSpan table) {
    app.showcase_loader = std::make_unique<showcase::ShowcaseLoader>(table);
    app.editor.hub.showcase_loading = true;
}

bool take_showcase_projects(App& app) {
    if (!app.showcase_loader) return false;
    auto ready = app.showcase_loader->take_ready();
    auto& list = app.editor.showcase_projects;
    for (showcase::LoadedShowcase& loaded : ready) {
        if (list.size() == editor::max_showcase_projects) break;
        list.push_back({.id = std::move(loaded.slug),
                        .project = std::move(loaded.project),
                        .preview_project_id = app.editor.environment.ids.next<document::ProjectID>(),
                        .poster_seconds = loaded.poster_seconds});
    }
    if (app.showcase_loader->finished() || list.size() == editor::max_showcase_projects) {
        app.showcase_loader.reset();
        app.editor.hub.showcase_loading = false;
        return true;
    }
    return !ready.empty();
}

} // namespace corvane::shell
