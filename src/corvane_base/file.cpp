#include "corvane_base/file.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

constexpr std::uint64_t smallest_read = 64 * 1024;

template <class Call>
IoResult<std::size_t> system_call(Call call) {
    while (true) {
        const auto outcome = call();
        if (outcome >= 0) return static_cast<std::size_t>(outcome);
        if (errno != EINTR) return fail(last_os_error());
    }
}

/// A file system may report no size, as /proc does; the read then finds the end.
std::uint64_t known_size(const File& file) {
    struct stat status {};
    return fstat(file.descriptor(), &status) == 0 ? status.st_size : 0;
}

enum class FileKind : int { NamedPipe = 1, Socket, Device, Other };

class FileKindCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "corvane.file_kind"; }
    std::string message(int kind) const override {
        switch (static_cast<FileKind>(kind)) {
        case FileKind::NamedPipe: return "Is a named pipe, not a regular file";
        case FileKind::Socket: return "Is a socket, not a regular file";
        case FileKind::Device: return "Is a device, not a regular file";
        case FileKind::Other: break;
        }
        return "Is not a regular file";
    }
};

const std::error_category& file_kind_category() {
    static const FileKindCategory category;
    return category;
}

std::error_code of_kind(FileKind kind) { return {static_cast<int>(kind), file_kind_category()}; }

ReadError too_large(std::uint64_t size) { return {std::make_error_code(std::errc::file_too_large), size}; }

} // namespace

std::error_code last_os_error() { return {errno, std::generic_category()}; }

std::error_code not_a_regular_file(unsigned mode) {
    if (S_ISDIR(mode)) return std::make_error_code(std::errc::is_a_directory);
    if (S_ISFIFO(mode)) return of_kind(FileKind::NamedPipe);
    if (S_ISSOCK(mode)) return of_kind(FileKind::Socket);
    if (S_ISCHR(mode) || S_ISBLK(mode)) return of_kind(FileKind::Device);
    return of_kind(FileKind::Other);
}

bool is_os_error(const std::error_code& error) {
    return error.category() == std::generic_category() || error.category() == std::system_category();
}

IoResult<std::uint64_t> regular_file_size(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return fail(last_os_error());
    if (!S_ISREG(status.st_mode)) return fail(not_a_regular_file(status.st_mode));
    return static_cast<std::uint64_t>(status.st_size);
}

File::File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

File::~File() { close(); }

IoResult<File> File::open(const std::filesystem::path& path, int flags, unsigned mode) {
    return File(
        static_cast<int>(CORVANE_TRY(system_call([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); }))));
}

IoResult<File> File::open_regular(const std::filesystem::path& path) {
    // Opening a device can act on it, so one that is known for what it is stays closed.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return fail(not_a_regular_file(status.st_mode));
    // Opened without O_NONBLOCK, a named pipe waits for a writer. What the open descriptor is decides, since the path
    // may name something else by now.
    File file = CORVANE_TRY(open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (fstat(file.descriptor(), &status) != 0) return fail(last_os_error());
    if (!S_ISREG(status.st_mode)) return fail(not_a_regular_file(status.st_mode));
    const int flags = fcntl(file.descriptor(), F_GETFL);
    if (flags < 0 || fcntl(file.descriptor(), F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(last_os_error());
    return file;
}

IoResult<std::size_t> File::read_some(std::span<std::uint8_t> buffer) const {
    return system_call([&] { return ::read(descriptor_, buffer.data(), buffer.size()); });
}

IoResult<> File::write_all(ByteSpan bytes) const {
    while (!bytes.empty()) {
        const std::size_t written =
            CORVANE_TRY(system_call([&] { return ::write(descriptor_, bytes.data(), bytes.size()); }));
        if (written == 0) return fail(std::make_error_code(std::errc::io_error));
        bytes = bytes.subspan(written);
    }
    return {};
}

IoResult<> File::sync() const {
    CORVANE_TRY(system_call([&] { return ::fsync(descriptor_); }));
    return {};
}

void File::close() {
    if (is_open()) ::close(std::exchange(descriptor_, -1));
}

Result<Bytes, ReadError> read_file(const std::filesystem::path& path, std::uint64_t limit) {
    const auto file = File::open_regular(path);
    if (!file) return fail(ReadError{file.error()});
    const std::uint64_t expected_size = known_size(*file);
    if (expected_size > limit) return fail(too_large(expected_size));

    // One spare byte shows the end of the file without the buffer having to grow.
    Bytes bytes(expected_size + 1);
    std::size_t filled = 0;
    while (true) {
        const auto arrived = file->read_some(std::span(bytes).subspan(filled));
        if (!arrived) return fail(ReadError{arrived.error()});
        if (*arrived == 0) break;
        filled += *arrived;
        if (filled > limit) return fail(too_large(filled));
        if (filled == bytes.size()) bytes.resize(std::min(std::max(filled * 2, smallest_read), limit) + 1);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace corvane
