#include "corvane_media/process/output_file.hpp"

#include "corvane_base/temporary_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane::media {

IoResult<File> anonymous_output_file() {
    const std::filesystem::path folder = system_temporary_folder();
    if (auto file = File::open(folder, O_TMPFILE | O_RDWR)) return file;
    // Where the file system has no nameless files, a named one is removed at once.
    const auto named = CORVANE_TRY(TemporaryFile::create(folder, ".corvane-output-", ""));
    return File::open(named.path(), O_RDWR);
}

IoResult<std::uint64_t> size_of(const File& file) {
    struct stat status {};
    if (fstat(file.descriptor(), &status) != 0) return fail(last_os_error());
    return static_cast<std::uint64_t>(status.st_size);
}

Result<Bytes, MediaError> read_output_file(const File& file, std::uint64_t limit) {
    const auto size = size_of(file);
    if (!size) return fail(media_errors::Io{size.error()});
    if (*size > limit) return fail(media_errors::LimitExceeded{"process output", limit});
    Bytes bytes(*size);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = pread(file.descriptor(), bytes.data() + done, bytes.size() - done, off_t(done));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return fail(media_errors::Io{last_os_error()});
        if (count == 0) return fail(media_errors::Io{std::make_error_code(std::errc::io_error)});
        done += std::size_t(count);
    }
    return bytes;
}

} // namespace corvane::media
