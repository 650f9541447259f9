#include "corvane_export/publish.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_export/export_request.hpp"

#include <fcntl.h>

namespace corvane::exporting {
namespace {

using namespace export_errors;

constexpr unsigned shared_file_mode = 0666;

} // namespace

std::filesystem::path destination_folder(const std::filesystem::path& destination) {
    std::filesystem::path named = destination;
    // "out/" and "out/." name "out" itself, not something inside it.
    while (named.has_relative_path() && (named.filename().empty() || named.filename() == ".")) {
        named = named.parent_path();
    }
    return containing_folder(named);
}

ExportResult<void> publish_temporary_file(TemporaryFile& file, const std::filesystem::path& destination,
                                          const std::filesystem::path& written_as) {
    if (auto synced = file.file().sync(); !synced) return fail(Write{written_as, IoFailure::of(synced.error())});
    if (auto moved = file.persist(destination); !moved) return fail(Publish{destination, IoFailure::of(moved.error())});
    return {};
}

ExportResult<void> publish_export_file(const std::filesystem::path& destination, ByteSpan bytes) {
    CORVANE_TRY(check_destination(destination));
    const std::filesystem::path folder = destination_folder(destination);
    auto file = TemporaryFile::create_unnamed(folder, ".lumenfold-export-", ".tmp");
    if (!file) return fail(TemporaryFileCreation{folder, IoFailure::of(file.error())});
    if (auto written = file->file().write_all(bytes); !written) {
        return fail(Write{destination, IoFailure::of(written.error())});
    }
    return publish_temporary_file(*file, destination, destination);
}

ExportResult<void> write_new_file_synced(const std::filesystem::path& path, ByteSpan bytes) {
    auto file = File::open(path, O_WRONLY | O_CREAT | O_EXCL, shared_file_mode);
    if (!file) return fail(Write{path, IoFailure::of(file.error())});
    if (auto written = file->write_all(bytes); !written) return fail(Write{path, IoFailure::of(written.error())});
    if (auto synced = file->sync(); !synced) return fail(Write{path, IoFailure::of(synced.error())});
    return {};
}

} // namespace corvane::exporting
