#include "corvane_base/atomic_write.hpp"

#include "corvane_base/temporary_file.hpp"

#include <fcntl.h>

namespace corvane {
namespace {

using Step = AtomicWriteError::Step;

template <class T>
Result<T, AtomicWriteError> during(Step step, IoResult<T> outcome) {
    return map_error(std::move(outcome), [step](std::error_code cause) { return AtomicWriteError{step, cause}; });
}

} // namespace

Result<void, AtomicWriteError> write_file_atomically(const std::filesystem::path& destination, ByteSpan bytes,
                                                     const AtomicWriteOptions& options) {
    const auto folder = containing_folder(destination);
    auto temporary = CORVANE_TRY(
        during(Step::CreateTemporary, TemporaryFile::create_unnamed(folder, options.temporary_prefix,
                                                                    options.temporary_suffix, options.mode)));
    CORVANE_TRY(during(Step::WriteTemporary, temporary.file().write_all(bytes)));
    CORVANE_TRY(during(Step::SyncTemporary, temporary.file().sync()));
    CORVANE_TRY(during(Step::Replace, temporary.persist(destination)));
    if (options.sync_folder) return during(Step::SyncFolder, sync_folder(folder));
    return {};
}

std::filesystem::path containing_folder(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : ".";
}

IoResult<> sync_folder(const std::filesystem::path& folder) {
    return CORVANE_TRY(File::open(folder, O_RDONLY | O_DIRECTORY)).sync();
}

} // namespace corvane
