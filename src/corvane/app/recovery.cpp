#include "corvane/app/recovery.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_base/utf8.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_editor/dispatch/editor_frame.hpp"

namespace corvane::shell {
namespace {

constexpr std::size_t max_key_length = 128;

std::string os_message(const std::error_code& error) { return error.message(); }

} // namespace

std::filesystem::path recovery_snapshot_path(const std::filesystem::path& folder, std::string_view key) {
    return folder / (std::string(key) + std::string(recovery_extension));
}

bool is_recovery_key(std::string_view key) {
    if (key.empty() || key.size() > max_key_length) return false;
    return std::ranges::all_of(key, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

Result<std::vector<std::string>> list_recovery_snapshots(const std::filesystem::path& folder) {
    const auto listing_failed = [&](const std::error_code& error) {
        return fail(fmt::format("failed to list recovery directory '{}': {}", folder.string(), os_message(error)));
    };
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error == std::errc::no_such_file_or_directory) return std::vector<std::string>{};
    if (error) return listing_failed(error);
    std::vector<std::string> keys;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (!utf8::is_valid(name) || !name.ends_with(recovery_extension)) continue;
        std::string key = name.substr(0, name.size() - recovery_extension.size());
        if (!is_recovery_key(key)) continue;
        const bool regular = entries->is_regular_file(error);
        if (error)
            return fail(
                fmt::format("failed to inspect recovery '{}': {}", entries->path().string(), os_message(error)));
        if (regular) keys.push_back(std::move(key));
    }
    if (error) return listing_failed(error);
    return keys;
}

Result<> write_recovery_snapshot(const std::filesystem::path& folder, std::string_view key,
                                 const document::Scene& scene) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return fail(fmt::format("failed to create recovery directory '{}': {}", folder.string(), os_message(error)));
    const std::filesystem::path path = recovery_snapshot_path(folder, key);
    auto json = document::write_document_file_json({.scene = scene});
    if (!json) return fail(fmt::format("failed to serialize recovery '{}': {}", path.string(), json.error().message));
    if (json->size() > max_recovery_snapshot_bytes)
        return fail(fmt::format("recovery snapshot '{}' is {} bytes, above the limit of {} bytes", path.string(),
                                json->size(), max_recovery_snapshot_bytes));
    auto written = write_file_atomically(path, bytes_of(*json), {.sync_folder = true});
    if (!written)
        return fail(fmt::format("failed to write recovery '{}': {}", path.string(), written.error().cause.message()));
    return {};
}

Result<document::Scene> load_recovery_snapshot(const std::filesystem::path& folder, std::string_view key) {
    const std::filesystem::path path = recovery_snapshot_path(folder, key);
    auto bytes = read_file(path, max_recovery_snapshot_bytes);
    if (!bytes) {
        if (bytes.error().is_too_large())
            return fail(fmt::format("recovery snapshot '{}' is {} bytes, above the limit of {} bytes", path.string(),
                                    bytes.error().size, max_recovery_snapshot_bytes));
        return fail(fmt::format("failed to read recovery '{}': {}", path.string(), bytes.error().cause.message()));
    }
    auto file = document::decode_document_file(text_of(*bytes));
    if (!file)
        return fail(fmt::format("failed to decode recovery '{}': {}", path.string(), document::describe(file.error())));
    return std::move(file->scene);
}

Result<> discard_recovery_snapshot(const std::filesystem::path& folder, std::string_view key) {
    const std::filesystem::path path = recovery_snapshot_path(folder, key);
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) return fail(fmt::format("failed to remove recovery '{}': {}", path.string(), os_message(error)));
    return {};
}

void restore_recovered_document(editor::EditorApplication& editor, document::Scene scene) {
    editor.file.set_saved_scene(scene);
    editor::reset_history_for_document(editor, std::move(scene));
    editor.file.document_path.reset();
    editor.file.force_dirty = true;
    editor.hub.visible = false;
    editor::reset_canvas_state(editor);
}

} // namespace corvane::shell
