#include "corvane_showcase/showcase_loader.hpp"

#include "corvane_document/format/document_file.hpp"
#include "corvane_showcase/document_table.hpp"

namespace corvane::showcase {
namespace {

std::optional<LoadedShowcase> decode_entry(const TableEntry& entry) {
    auto file = document::decode_document_file(entry.document);
    if (!file || file->scene.projects.empty()) return std::nullopt;
    return LoadedShowcase{.slug = std::string(entry.slug),
                          .poster_seconds = entry.poster_seconds,
                          .project = std::move(file->scene.projects.entry_at(0).second)};
}

} // namespace

ShowcaseLoader::ShowcaseLoader(ByteSpan table)
    : worker_([table, ready = ready_](const std::stop_token& stop) {
          for (const TableEntry& entry : read_document_table(text_of(table))) {
              if (stop.stop_requested()) break;
              if (auto loaded = decode_entry(entry); loaded && !ready.send(std::move(*loaded))) break;
          }
          ready.close();
      }) {}

ShowcaseLoader::~ShowcaseLoader() {
    worker_.request_stop();
    ready_.close();
}

std::vector<LoadedShowcase> ShowcaseLoader::take_ready() {
    std::vector<LoadedShowcase> taken;
    while (auto loaded = ready_.try_receive()) taken.push_back(std::move(*loaded));
    return taken;
}

std::vector<LoadedShowcase> load_showcase_documents(ByteSpan table) {
    std::vector<LoadedShowcase> loaded;
    for (const TableEntry& entry : read_document_table(text_of(table)))
        if (auto one = decode_entry(entry)) loaded.push_back(std::move(*one));
    return loaded;
}

} // namespace corvane::showcase
