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

std::uint64_t known_size(const File& file) {
    struct stat status {};
    return fstat(file.descriptor(), &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : 0;
}

ReadError too_large(std::uint64_t size) { return {std::make_error_code(std::errc::file_too_large), size}; }

} // namespace

std::error_code last_os_error() { return {errno, std::generic_category()}; }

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
    const auto file = File::open(path, O_RDONLY);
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
