#include "corvane/frame/font_results.hpp"

#include "corvane/frame/font_effects.hpp"

#include "corvane_base/overloaded.hpp"
#include "corvane_editor/operations/imports.hpp"

namespace corvane::shell {
namespace {

void settle_status(editor::FontCatalog& catalog) { catalog.status = catalog.fonts.empty() ? "failed" : "ready"; }

void take(editor::EditorApplication& editor, font_catalog::FontCatalogEvent event) {
    editor::FontCatalog& catalog = editor.font_catalog;
    if (event.result) {
        catalog.status = "ready";
        catalog.message.clear();
        catalog.fonts = catalog_entries(*event.result);
        return;
    }
    catalog.status = "failed";
    catalog.message = std::move(event.result.error());
    catalog.downloading_id.clear();
}

void take(editor::EditorApplication& editor, font_catalog::FontDownloadEvent event) {
    editor::FontCatalog& catalog = editor.font_catalog;
    if (event.result) {
        font_catalog::InspectedFont& font = *event.result;
        const bool added = editor::add_project_font(editor, event.request.project, event.request.target,
                                                    {.id = font.content_id,
                                                     .family = std::move(font.family),
                                                     .weight = font.weight,
                                                     .style = font.style,
                                                     .bytes = std::move(font.bytes)});
        catalog.message =
            added ? "Font added to this project" : "The project that requested this font is no longer available";
    } else {
        catalog.message = std::move(event.result.error());
    }
    settle_status(catalog);
    catalog.downloading_id.clear();
}

} // namespace

std::vector<editor::FontCatalogEntry> catalog_entries(const std::vector<font_catalog::CatalogFontSummary>& fonts) {
    std::vector<editor::FontCatalogEntry> entries;
    entries.reserve(fonts.size());
    for (const font_catalog::CatalogFontSummary& font : fonts) {
        editor::FontCatalogEntry entry{.id = font.id,
                                       .family = font.family,
                                       .category = font.category,
                                       .subset = font.subset,
                                       .weights = font.weights};
        for (const std::string& style : font.styles) {
            if (auto known = document::font_style_words.find(style)) entry.styles.push_back(*known);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool take_font_result(editor::EditorApplication& editor, const Channel<font_catalog::FontWorkerEvent>& job) {
    auto event = job.try_receive();
    if (event) {
        match(std::move(*event), [&](auto&& kind) { take(editor, std::move(kind)); });
        return true;
    }
    if (!job.is_finished()) return false;
    set_font_request_failed(editor, "The font worker stopped without a result");
    return true;
}

} // namespace corvane::shell
