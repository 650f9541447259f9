#include "corvane_project_store/recent/recent_projects.hpp"

#include "corvane_base/file.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_json/codec/codec.hpp"
#include "corvane_json/codec/record.hpp"
#include "corvane_project_store/atomic_store.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

#include <fmt/format.h>

namespace corvane::project_store {
namespace fs = std::filesystem;

struct RecentDocumentRegistry {
    std::uint32_t version = 1;
    std::vector<RecentDocumentRecord> documents;
};

namespace {

constexpr std::uint32_t current_catalogue_version = 1;

// A path is bytes, and JSON text is UTF-8. A path that is not UTF-8 is written under "path" with each bad byte
// replaced, for people and for readers that know no more, and under "path_hex" exactly, which wins.
constexpr std::string_view hex_digits = "0123456789abcdef";

bool read_path(json::Reader& reader, json::Value value, fs::path& target) {
    const auto text = value.as_string();
    if (!text) return reader.wrong_type(value, "path string");
    if (target.empty()) target = fs::path(std::string(*text));
    return true;
}

void write_path(json::Writer& writer, const fs::path& source) { writer.value(utf8::repaired(source.native())); }

constexpr json::CustomForm<fs::path> path_form(read_path, write_path);

std::optional<std::string> bytes_of_hex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t at = 0; at < hex.size(); at += 2) {
        const std::size_t high = hex_digits.find(hex[at]);
        const std::size_t low = hex_digits.find(hex[at + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

// Readers that know only "path" pass this key over, so one that cannot be taken (not hexadecimal, empty, or with a
// zero byte, which no path holds) is passed over too: the record keeps its "path", and the list is not refused.
bool read_path_hex(json::Reader&, json::Value value, void* owner) {
    const auto text = value.as_string();
    const auto bytes = text ? bytes_of_hex(*text) : std::nullopt;
    if (bytes && !bytes->empty() && bytes->find('\0') == std::string::npos)
        static_cast<RecentDocumentRecord*>(owner)->path = fs::path(*bytes);
    return true;
}

void write_path_hex(json::Writer& writer, const void* owner) {
    std::string hex;
    for (const char byte : static_cast<const RecentDocumentRecord*>(owner)->path.native()) {
        hex.push_back(hex_digits[static_cast<std::uint8_t>(byte) >> 4]);
        hex.push_back(hex_digits[static_cast<std::uint8_t>(byte) & 0xf]);
    }
    writer.value(hex);
}

bool path_is_text(const void* owner) {
    return utf8::is_valid(static_cast<const RecentDocumentRecord*>(owner)->path.native());
}

constexpr json::Field<RecentDocumentRecord> path_hex_field{{.key = "path_hex",
                                                            .presence = json::Presence::Defaulted,
                                                            .read = read_path_hex,
                                                            .write = write_path_hex,
                                                            .is_omitted = path_is_text}};

} // namespace

const json::Form<RecentDocumentRecord>& json_form(json::Of<RecentDocumentRecord>);
const json::Form<RecentDocumentRegistry>& json_form(json::Of<RecentDocumentRegistry>);

} // namespace corvane::project_store

namespace corvane::json {
// Found beside `Of`, since the path type's own namespace is not ours.
static const Form<std::filesystem::path>& json_form(Of<std::filesystem::path>) { return project_store::path_form; }
} // namespace corvane::json

namespace corvane::project_store {
namespace {

// clang-format off
constexpr auto record_record = json::record<RecentDocumentRecord>("RecentDocumentRecord",
    json::required<&RecentDocumentRecord::path>("path"),
    json::required<&RecentDocumentRecord::last_opened_unix_ms>("last_opened_unix_ms"),
    path_hex_field);
constexpr auto registry_record = json::record<RecentDocumentRegistry>("RecentDocumentRegistry",
    json::required<&RecentDocumentRegistry::version>("version"),
    json::required<&RecentDocumentRegistry::documents>("documents"));
// clang-format on

std::vector<std::string_view> components(const std::string& path) {
    std::vector<std::string_view> parts;
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('/'), rest.size());
        const std::string_view part = rest.substr(0, end);
        if (!part.empty() && part != ".") parts.push_back(part);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return parts;
}

Result<std::vector<RecentDocumentRecord>> read_catalogue(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return fail(last_os_error().message());
    if (static_cast<std::uint64_t>(status.st_size) > max_recent_catalogue_bytes) {
        return fail(std::string("recent project catalogue is too large"));
    }
    auto bytes = read_file(file, max_recent_catalogue_bytes);
    if (!bytes) {
        if (bytes.error().is_too_large()) return fail(std::string("recent project catalogue is too large"));
        return fail(bytes.error().cause.message());
    }
    // Pasted-text rules refuse a repeated key, as this file's reader always has.
    auto registry = json::decode_text<RecentDocumentRegistry>(text_of(*bytes), json::Dialect::Clipboard);
    if (!registry) return fail(json::describe(registry.error()));
    if (registry->version != current_catalogue_version) {
        return fail(std::string("recent project catalogue version is unsupported"));
    }
    return std::move(registry->documents);
}

std::uint64_t unix_milliseconds(std::chrono::system_clock::time_point now) {
    const auto since_epoch = std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return since_epoch < 0 ? 0 : static_cast<std::uint64_t>(since_epoch);
}

fs::path canonical_form(const fs::path& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), std::free);
    return resolved ? fs::path(resolved.get()) : path;
}

Result<void> write_catalogue(const fs::path& config_folder, const std::vector<RecentDocumentRecord>& list) {
    std::error_code error;
    fs::create_directories(config_folder, error);
    if (error) return fail(error.message());
    const RecentDocumentRegistry registry{current_catalogue_version, list};
    const std::string text = json::encode(registry, json::Layout::Pretty).value();
    static constexpr AtomicWriteForm catalogue_form{.prefix = ".tmp", .suffix = "", .sync_folder = false};
    auto written =
        write_atomically(config_folder / recent_catalogue_name, config_folder, bytes_of(text), catalogue_form);
    if (!written) return fail(describe(written.error().cause));
    return {};
}

} // namespace

const json::Form<RecentDocumentRecord>& json_form(json::Of<RecentDocumentRecord>) { return record_record; }
const json::Form<RecentDocumentRegistry>& json_form(json::Of<RecentDocumentRegistry>) { return registry_record; }

void report_to_standard_error(std::string_view line) { std::fputs(fmt::format("{}\n", line).c_str(), stderr); }

bool is_same_path(const fs::path& a, const fs::path& b) {
    return a.native().starts_with('/') == b.native().starts_with('/') &&
           components(a.native()) == components(b.native());
}

void dedupe_recent_documents(std::vector<RecentDocumentRecord>& list) {
    std::vector<RecentDocumentRecord> kept;
    for (RecentDocumentRecord& record : list) {
        const bool seen =
            std::ranges::any_of(kept, [&](const auto& earlier) { return is_same_path(earlier.path, record.path); });
        if (!seen) kept.push_back(std::move(record));
    }
    list = std::move(kept);
}

void drop_missing_recent_documents(std::vector<RecentDocumentRecord>& list) {
    std::erase_if(list, [](const RecentDocumentRecord& record) {
        struct stat status {};
        return ::stat(record.path.c_str(), &status) != 0 || !S_ISREG(status.st_mode);
    });
}

std::vector<RecentDocumentRecord> load_recent_documents(const fs::path& config_folder, const ProblemReport& report) {
    const fs::path file = config_folder / recent_catalogue_name;
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return {};
    auto list = read_catalogue(file);
    if (!list) {
        report(fmt::format("recent project catalogue load failed: {}", list.error()));
        return {};
    }
    drop_missing_recent_documents(*list);
    std::ranges::stable_sort(*list, std::ranges::greater{}, &RecentDocumentRecord::last_opened_unix_ms);
    dedupe_recent_documents(*list);
    if (list->size() > max_recent_documents) list->resize(max_recent_documents);
    return std::move(*list);
}

void record_recent_project(std::vector<RecentDocumentRecord>& list, const fs::path& config_folder, const fs::path& path,
                           std::chrono::system_clock::time_point now, const ProblemReport& report) {
    fs::path canonical = canonical_form(path);
    std::erase_if(list, [&](const RecentDocumentRecord& record) { return is_same_path(record.path, canonical); });
    list.insert(list.begin(), {std::move(canonical), unix_milliseconds(now)});
    if (list.size() > max_recent_documents) list.resize(max_recent_documents);
    if (auto written = write_catalogue(config_folder, list); !written) {
        report(fmt::format("recent project catalogue save failed: {}", written.error()));
    }
}

} // namespace corvane::project_store
