#include "corvane_base/temporary_file.hpp"

#include "corvane_base/environment.hpp"
#include "corvane_base/uuid.hpp"

#include <cstdlib>
#include <fcntl.h>

namespace corvane {
namespace fs = std::filesystem;
namespace {

constexpr int most_attempts = 65536;

std::string random_name(std::string_view prefix, std::string_view suffix) {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t bits = IdSource().next_uuid().low;
    std::string name(prefix);
    for (int count = 0; count < 6; ++count, bits /= alphabet.size()) name += alphabet[bits % alphabet.size()];
    return name.append(suffix);
}

IoResult<fs::path> absolute_folder(const fs::path& folder) {
    std::error_code error;
    fs::path absolute = fs::absolute(folder.empty() ? "." : folder, error);
    if (error) return fail(error);
    return absolute;
}

IoResult<> move_into_place(fs::path& temporary, const fs::path& destination) {
    std::error_code error;
    fs::rename(temporary, destination, error);
    if (error) return fail(error);
    temporary.clear();
    return {};
}

void discard(const fs::path& temporary) {
    std::error_code ignored;
    if (!temporary.empty()) fs::remove_all(temporary, ignored);
}

} // namespace

IoResult<TemporaryFile> TemporaryFile::create(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                                              unsigned mode) {
    const fs::path parent = CORVANE_TRY(absolute_folder(folder));
    for (int attempt = 0; attempt < most_attempts; ++attempt) {
        fs::path path = parent / random_name(prefix, suffix);
        auto file = File::open(path, O_RDWR | O_CREAT | O_EXCL, mode);
        if (file) return TemporaryFile(std::move(path), std::move(*file));
        if (file.error() != std::errc::file_exists) return fail(file.error());
    }
    return fail(std::make_error_code(std::errc::file_exists));
}

TemporaryFile::TemporaryFile(fs::path path, File file) : path_(std::move(path)), file_(std::move(file)) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : path_(std::exchange(other.path_, {})), file_(std::move(other.file_)) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
    discard(std::exchange(path_, std::exchange(other.path_, {})));
    file_ = std::move(other.file_);
    return *this;
}

TemporaryFile::~TemporaryFile() { discard(path_); }

IoResult<> TemporaryFile::persist(const fs::path& destination) { return move_into_place(path_, destination); }

IoResult<TemporaryFolder> TemporaryFolder::create(const fs::path& parent, std::string_view prefix) {
    std::string pattern = CORVANE_TRY(absolute_folder(parent)) / std::string(prefix).append("XXXXXX");
    if (!mkdtemp(pattern.data())) return fail(last_os_error());
    return TemporaryFolder(pattern);
}

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TemporaryFolder& TemporaryFolder::operator=(TemporaryFolder&& other) noexcept {
    discard(std::exchange(path_, std::exchange(other.path_, {})));
    return *this;
}

TemporaryFolder::~TemporaryFolder() { discard(path_); }

IoResult<> TemporaryFolder::persist(const fs::path& destination) { return move_into_place(path_, destination); }

fs::path system_temporary_folder() { return environment_variable("TMPDIR").value_or("/tmp"); }

} // namespace corvane
