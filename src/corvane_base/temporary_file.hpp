#pragma once

#include "corvane_base/file.hpp"

#include <string_view>

namespace corvane {

/// A new file named `prefix`, six random letters or digits, and `suffix`. It is removed with its owner unless
/// it was persisted.
class TemporaryFile {
public:
    static IoResult<TemporaryFile> create(const std::filesystem::path& folder, std::string_view prefix,
                                          std::string_view suffix, unsigned mode = 0600);
    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&& other) noexcept;
    ~TemporaryFile();

    /// Absolute.
    const std::filesystem::path& path() const { return path_; }
    const File& file() const { return file_; }
    /// Renames the file over `destination`, in one step.
    IoResult<> persist(const std::filesystem::path& destination);

private:
    TemporaryFile(std::filesystem::path path, File file);

    std::filesystem::path path_;
    File file_;
};

/// A new private folder, removed with its owner together with all that it holds, unless it was persisted.
class TemporaryFolder {
public:
    static IoResult<TemporaryFolder> create(const std::filesystem::path& parent, std::string_view prefix);
    TemporaryFolder(TemporaryFolder&& other) noexcept;
    TemporaryFolder& operator=(TemporaryFolder&& other) noexcept;
    ~TemporaryFolder();

    /// Absolute.
    const std::filesystem::path& path() const { return path_; }
    IoResult<> persist(const std::filesystem::path& destination);

private:
    explicit TemporaryFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

/// `TMPDIR`, or else /tmp.
std::filesystem::path system_temporary_folder();

} // namespace corvane
