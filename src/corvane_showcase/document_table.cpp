#include "corvane_showcase/document_table.hpp"

#include "corvane_base/fnv.hpp"
#include "corvane_base/uuid.hpp"
#include "corvane_document/format/document_file.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace corvane::showcase {
namespace {

constexpr char field_separator = '\t';
constexpr char line_end = '\n';

Result<std::string> document_text(const Piece& piece) {
    // The project's id in the file is never used: start-up gives each copy a new one.
    IdSource ids(fnv1a(piece.slug, fnv1a("project")));
    document::DocumentFile file;
    file.scene.projects.insert(ids.next<document::ProjectID>(), build_piece(piece));
    auto text = document::write_document_file_json(file);
    if (!text) return fail("a number is not finite");
    if (text->find(line_end) != std::string::npos) return fail("the document holds a line break");
    auto read = document::decode_document_file(*text);
    if (!read) return fail(document::describe(read.error()));
    if (read->scene != file.scene) return fail("the document does not read back as written");
    return std::move(*text);
}

bool is_slug(std::string_view slug) {
    if (slug.empty() || slug.front() == '-' || slug.back() == '-') return false;
    return std::ranges::all_of(slug,
                               [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

} // namespace

Result<std::string> write_document_table(std::span<const Piece> pieces) {
    std::string table;
    for (const Piece& piece : pieces) {
        if (!is_slug(piece.slug)) return fail(fmt::format("'{}': a slug is lower-case words and hyphens", piece.slug));
        if (!(std::isfinite(piece.poster_seconds) && piece.poster_seconds >= 0 &&
              piece.poster_seconds <= piece.duration_seconds))
            return fail(fmt::format("{}: the poster lies outside the timeline", piece.slug));
        auto text = document_text(piece);
        if (!text) return fail(fmt::format("{}: {}", piece.slug, text.error()));
        table += fmt::format("{}{}{}{}{}{}", piece.slug, field_separator, piece.poster_seconds, field_separator, *text,
                             line_end);
    }
    return table;
}

std::vector<TableEntry> read_document_table(std::string_view table) {
    std::vector<TableEntry> entries;
    while (!table.empty()) {
        const std::size_t end = std::min(table.find(line_end), table.size());
        const std::string_view line = table.substr(0, end);
        table.remove_prefix(std::min(end + 1, table.size()));
        const std::size_t first = line.find(field_separator);
        const std::size_t second = first == std::string_view::npos ? first : line.find(field_separator, first + 1);
        if (second == std::string_view::npos) continue;
        TableEntry entry{.slug = line.substr(0, first), .document = line.substr(second + 1)};
        const std::string_view poster = line.substr(first + 1, second - first - 1);
        const auto [parsed, error] =
            std::from_chars(poster.data(), poster.data() + poster.size(), entry.poster_seconds);
        if (error != std::errc{} || parsed != poster.data() + poster.size() || entry.slug.empty()) continue;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace corvane::showcase
