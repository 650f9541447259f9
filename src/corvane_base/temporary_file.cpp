#include "corvane_base/temporary_file.hpp"

#include "corvane_base/environment.hpp"
#include "corvane_base/uuid.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace corvane {
namespace fs = std::filesystem;
namespace {

constexpr int most_attempts = 65536;
constexpr std::size_t random_length = 6;
constexpr std::string_view name_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Beside its name, a temporary of this program carries the sticky bit, which means nothing on a regular file or on a
// folder only its owner can write in, and which no one sets on a file of their own. A user's file or folder that
// happens to be named like a temporary is never taken for an abandoned one.
constexpr mode_t temporary_mark = S_ISVTX;

void set_mark(const File& file, bool marked) {
    struct stat status {};
    if (::fstat(file.descriptor(), &status) != 0) return;
    const mode_t permissions = status.st_mode & 07777;
    ::fchmod(file.descriptor(), marked ? permissions | temporary_mark : permissions & ~temporary_mark);
}

IoResult<fs::path> absolute_folder(const fs::path& folder) {
    std::error_code error;
    fs::path absolute = fs::absolute(folder.empty() ? "." : folder, error);
    if (error) return fail(error);
    return absolute;
}

IoResult<> move_into_place(const File& held, fs::path& temporary, const fs::path& destination) {
    CORVANE_TRY(move_held_into_place(held, temporary, destination));
    temporary.clear();
    return {};
}

void discard(const fs::path& temporary) {
    std::error_code ignored;
    if (!temporary.empty()) fs::remove_all(temporary, ignored);
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

/// False when a cleaner removed the entry between its creation and its lock, taking it for abandoned.
bool still_named(const File& file, const fs::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(file.descriptor(), &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && same_file(opened, named);
}

bool is_unsupported(std::error_code error) {
    // A kernel that knows no O_TMPFILE reads it as O_DIRECTORY and fails with EISDIR.
    return error == std::errc::operation_not_supported || error == std::errc::is_a_directory ||
           error == std::errc::invalid_argument;
}

/// Unnamed files are named through their /proc entry, which needs no privilege.
bool unnamed_files_can_be_named() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

IoResult<File> create_named(const fs::path& parent, const TemporaryName& name, unsigned mode, fs::path& created) {
    for (int attempt = 0; attempt < most_attempts; ++attempt) {
        fs::path path = parent / name.draw();
        auto file = File::open(path, O_RDWR | O_CREAT | O_EXCL, mode);
        if (!file) {
            if (file.error() == std::errc::file_exists) continue;
            return fail(file.error());
        }
        hold_while_writing(*file);
        if (!still_named(*file, path)) continue;
        created = std::move(path);
        return std::move(*file);
    }
    return fail(std::make_error_code(std::errc::file_exists));
}

} // namespace

bool TemporaryName::matches(std::string_view name) const {
    if (name.size() != prefix.size() + random_length + suffix.size()) return false;
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
    return std::ranges::all_of(name.substr(prefix.size(), random_length),
                               [](char c) { return name_alphabet.find(c) != std::string_view::npos; });
}

std::string TemporaryName::draw() const {
    std::uint64_t bits = IdSource().next_uuid().low;
    std::string name(prefix);
    for (std::size_t count = 0; count < random_length; ++count, bits /= name_alphabet.size())
        name += name_alphabet[bits % name_alphabet.size()];
    return name.append(suffix);
}

void hold_while_writing(const File& file) {
    set_mark(file, true);
    // Where the file system has no locks, no cleaner can take the lock either, so nothing is taken for abandoned.
    while (::flock(file.descriptor(), LOCK_EX) != 0 && errno == EINTR) {
    }
}

IoResult<> move_held_into_place(const File& held, const fs::path& temporary, const fs::path& destination) {
    set_mark(held, false);
    if (::rename(temporary.c_str(), destination.c_str()) == 0) return {};
    const std::error_code error = last_os_error();
    set_mark(held, true);
    return fail(error);
}

void remove_abandoned_temporaries(const fs::path& folder, const TemporaryName& name) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) return;
    const int listed = ::dirfd(listing.get());
    while (const dirent* entry = ::readdir(listing.get())) {
        if (!name.matches(entry->d_name)) continue;
        const int descriptor = ::openat(listed, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) continue;
        const File opened(descriptor);
        struct stat status {};
        if (::fstat(descriptor, &status) != 0 || status.st_uid != ::geteuid()) continue;
        if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) continue;
        if ((status.st_mode & temporary_mark) == 0) continue;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) continue;
        struct stat named {};
        if (::fstatat(listed, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(status, named)) continue;
        if (S_ISREG(status.st_mode)) {
            ::unlinkat(listed, entry->d_name, 0);
        } else {
            std::error_code ignored;
            fs::remove_all(folder / entry->d_name, ignored);
        }
    }
}

IoResult<File> create_unnamed_file(const fs::path& folder, unsigned mode) {
    if (!unnamed_files_can_be_named()) return fail(std::make_error_code(std::errc::operation_not_supported));
    auto file = File::open(folder, O_TMPFILE | O_RDWR, mode);
    if (!file) {
        if (is_unsupported(file.error())) return fail(std::make_error_code(std::errc::operation_not_supported));
        return fail(file.error());
    }
    hold_while_writing(*file);
    return file;
}

IoResult<> name_unnamed_file(const File& file, const fs::path& path) {
    const std::string entry = fmt::format("/proc/self/fd/{}", file.descriptor());
    if (::linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) return fail(last_os_error());
    return {};
}

IoResult<TemporaryFile> TemporaryFile::create(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                                              unsigned mode) {
    const fs::path parent = CORVANE_TRY(absolute_folder(folder));
    const TemporaryName name{prefix, suffix};
    remove_abandoned_temporaries(parent, name);
    fs::path path;
    File file = CORVANE_TRY(create_named(parent, name, mode, path));
    return TemporaryFile(parent, std::string(prefix), std::string(suffix), std::move(path), std::move(file));
}

IoResult<TemporaryFile> TemporaryFile::create_unnamed(const fs::path& folder, std::string_view prefix,
                                                      std::string_view suffix, unsigned mode) {
    const fs::path parent = CORVANE_TRY(absolute_folder(folder));
    const TemporaryName name{prefix, suffix};
    remove_abandoned_temporaries(parent, name);
    auto unnamed = create_unnamed_file(parent, mode);
    if (unnamed) return TemporaryFile(parent, std::string(prefix), std::string(suffix), {}, std::move(*unnamed));
    if (unnamed.error() != std::errc::operation_not_supported) return fail(unnamed.error());
    fs::path path;
    File file = CORVANE_TRY(create_named(parent, name, mode, path));
    return TemporaryFile(parent, std::string(prefix), std::string(suffix), std::move(path), std::move(file));
}

TemporaryFile::TemporaryFile(fs::path folder, std::string prefix, std::string suffix, fs::path path, File file)
    : folder_(std::move(folder)), prefix_(std::move(prefix)), suffix_(std::move(suffix)), path_(std::move(path)),
      file_(std::move(file)) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : folder_(std::move(other.folder_)), prefix_(std::move(other.prefix_)), suffix_(std::move(other.suffix_)),
      path_(std::exchange(other.path_, {})), file_(std::move(other.file_)) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
    discard(std::exchange(path_, std::exchange(other.path_, {})));
    folder_ = std::move(other.folder_);
    prefix_ = std::move(other.prefix_);
    suffix_ = std::move(other.suffix_);
    file_ = std::move(other.file_);
    return *this;
}

TemporaryFile::~TemporaryFile() { discard(path_); }

IoResult<> TemporaryFile::persist(const fs::path& destination) {
    // A name can only be given where none exists, so the file gets one of its own form and is then renamed; the
    // lock marks it as written meanwhile.
    const TemporaryName name{prefix_, suffix_};
    for (int attempt = 0; path_.empty() && attempt < most_attempts; ++attempt) {
        fs::path candidate = folder_ / name.draw();
        auto named = name_unnamed_file(file_, candidate);
        if (named) {
            path_ = std::move(candidate);
        } else if (named.error() != std::errc::file_exists) {
            return named;
        }
    }
    if (path_.empty()) return fail(std::make_error_code(std::errc::file_exists));
    return move_into_place(file_, path_, destination);
}

IoResult<TemporaryFolder> TemporaryFolder::create(const fs::path& parent, std::string_view prefix) {
    const fs::path absolute = CORVANE_TRY(absolute_folder(parent));
    remove_abandoned_temporaries(absolute, {prefix, ""});
    for (int attempt = 0; attempt < most_attempts; ++attempt) {
        std::string pattern = absolute / std::string(prefix).append("XXXXXX");
        if (!mkdtemp(pattern.data())) return fail(last_os_error());
        auto held = File::open(pattern, O_RDONLY | O_DIRECTORY);
        if (!held) {
            discard(pattern);
            return fail(held.error());
        }
        hold_while_writing(*held);
        if (still_named(*held, pattern)) return TemporaryFolder(pattern, std::move(*held));
    }
    return fail(std::make_error_code(std::errc::file_exists));
}

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})), held_(std::move(other.held_)) {}

TemporaryFolder& TemporaryFolder::operator=(TemporaryFolder&& other) noexcept {
    discard(std::exchange(path_, std::exchange(other.path_, {})));
    held_ = std::move(other.held_);
    return *this;
}

TemporaryFolder::~TemporaryFolder() { discard(path_); }

IoResult<> TemporaryFolder::persist(const fs::path& destination) {
    CORVANE_TRY(move_into_place(held_, path_, destination));
    held_.close();
    return {};
}

fs::path system_temporary_folder() { return environment_variable("TMPDIR").value_or("/tmp"); }

} // namespace corvane
