#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"

#include <filesystem>
#include <system_error>

namespace corvane {

/// The operating system's errors; `message()` is their text.
template <class T = void>
using IoResult = Result<T, std::error_code>;

/// `errno` as an error.
std::error_code last_os_error();

/// Why a file of this `st_mode`, which is not a regular file, is not read as one. A directory gives the system's own
/// error; a named pipe, a socket or a device one whose text says what it is.
std::error_code not_a_regular_file(unsigned mode);
/// Whether the error is the operating system's own, with an `errno` value, rather than one made here.
bool is_os_error(const std::error_code& error);

/// The size of a regular file; anything else is refused as `not_a_regular_file` says.
IoResult<std::uint64_t> regular_file_size(const std::filesystem::path& path);

/// An open file descriptor, closed with its owner. Every call is repeated when a signal interrupts it.
class File {
public:
    File() = default;
    explicit File(int descriptor) : descriptor_(descriptor) {}
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    /// `flags` are those of open(2); child processes never inherit the file.
    static IoResult<File> open(const std::filesystem::path& path, int flags, unsigned mode = 0600);
    /// A regular file opened for reading. Anything else is refused at once, without waiting for a named pipe's writer
    /// and without opening a device at all.
    static IoResult<File> open_regular(const std::filesystem::path& path);

    int descriptor() const { return descriptor_; }
    bool is_open() const { return descriptor_ >= 0; }
    /// How many bytes arrived; 0 at the end.
    IoResult<std::size_t> read_some(std::span<std::uint8_t> buffer) const;
    IoResult<> write_all(ByteSpan bytes) const;
    IoResult<> sync() const;
    void close();

private:
    int descriptor_ = -1;
};

struct ReadError {
    /// `std::errc::file_too_large` when the limit was passed.
    std::error_code cause;
    /// For a file over the limit: its size where the system knows it, else the limit plus one.
    std::uint64_t size = 0;

    bool is_too_large() const { return cause == std::errc::file_too_large; }
};

/// The whole file, if it is a regular file of at most `limit` bytes (`File::open_regular`). No more than that is ever
/// held, even if it grows meanwhile.
Result<Bytes, ReadError> read_file(const std::filesystem::path& path, std::uint64_t limit);

} // namespace corvane
