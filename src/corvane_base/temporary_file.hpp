#pragma once

#include "corvane_base/file.hpp"

#include <string_view>

namespace corvane {

/// How this program names a temporary file or folder: `prefix`, six random letters or digits, and `suffix`.
struct TemporaryName {
    std::string_view prefix;
    std::string_view suffix;

    bool matches(std::string_view name) const;
    /// A fresh name of this form.
    std::string draw() const;
};

/// While a temporary file or folder is being written, its writer holds a lock on it; a process that dies lets go.
/// Marks `file` so, waiting for a cleaner that holds it meanwhile. Where the file system has no locks, nothing is
/// ever taken for abandoned.
void hold_while_writing(const File& file);
/// Renames a temporary that `hold_while_writing` marked over `destination`, in one step. The mark comes off just
/// before, while the lock still keeps cleaners off, so that no file carries it under its final name; a writer killed
/// in between leaves an ordinary hidden file, as a write killed mid-way may where nothing can clean up.
IoResult<> move_held_into_place(const File& held, const std::filesystem::path& temporary,
                                const std::filesystem::path& destination);
/// Removes the files and folders in `folder` named like `name` and held once by `hold_while_writing` whose writers
/// are gone, as after a crash or a kill mid-write. Those of running writers, any that are not this user's, links and
/// entries that were never held stay. Failures leave the entry alone.
void remove_abandoned_temporaries(const std::filesystem::path& folder, const TemporaryName& name);

/// A file in `folder` that has no name until it is given one, and that vanishes with its writer until then
/// (`O_TMPFILE`); already held as written. `operation_not_supported` where the file system has no such files.
IoResult<File> create_unnamed_file(const std::filesystem::path& folder, unsigned mode);
/// Gives a file from `create_unnamed_file` the name `path`, which must not exist yet (`file_exists`).
IoResult<> name_unnamed_file(const File& file, const std::filesystem::path& path);

/// A new file named like `TemporaryName`. It is removed with its owner unless it was persisted, and what a dead
/// writer left behind is removed when the next one of its form is made in that folder.
class TemporaryFile {
public:
    static IoResult<TemporaryFile> create(const std::filesystem::path& folder, std::string_view prefix,
                                          std::string_view suffix, unsigned mode = 0600);
    /// The same, but the file has no name before it is persisted, where the file system allows it, so that a
    /// process that dies while writing it leaves nothing.
    static IoResult<TemporaryFile> create_unnamed(const std::filesystem::path& folder, std::string_view prefix,
                                                  std::string_view suffix, unsigned mode = 0600);
    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&& other) noexcept;
    ~TemporaryFile();

    /// Absolute; empty for a file that has no name yet.
    const std::filesystem::path& path() const { return path_; }
    const File& file() const { return file_; }
    /// Renames the file over `destination`, in one step.
    IoResult<> persist(const std::filesystem::path& destination);

private:
    TemporaryFile(std::filesystem::path folder, std::string prefix, std::string suffix, std::filesystem::path path,
                  File file);

    std::filesystem::path folder_;
    std::string prefix_;
    std::string suffix_;
    std::filesystem::path path_;
    File file_;
};

/// A new private folder, removed with its owner together with all that it holds, unless it was persisted. What a
/// dead writer left behind is removed when the next one of its prefix is made in that folder.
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
    TemporaryFolder(std::filesystem::path path, File held) : path_(std::move(path)), held_(std::move(held)) {}

    std::filesystem::path path_;
    File held_;
};

/// `TMPDIR`, or else /tmp.
std::filesystem::path system_temporary_folder();

} // namespace corvane
