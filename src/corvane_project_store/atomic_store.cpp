#include "corvane_project_store/atomic_store.hpp"

#include "corvane_base/atomic_write.hpp"
#include "corvane_base/file.hpp"
#include "corvane_base/temporary_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace corvane::project_store {
namespace fs = std::filesystem;
namespace {

using Step = AtomicWriteFailure::Step;
using Kind = ProjectStoreError::Kind;

constexpr int most_creations = 65536;
constexpr int attempts_before_reseed = 3;
constexpr std::string_view name_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int random_name_length = 6;

std::uint64_t system_entropy() {
    std::uint64_t seed = 0;
    while (getrandom(&seed, sizeof seed, 0) < 0 && errno == EINTR) {
    }
    return seed;
}

// SplitMix64: fast, and any seed gives a full-period sequence.
class NameGenerator {
public:
    void reseed() { state_ = system_entropy(); }
    std::uint64_t next() {
        std::uint64_t mixed = (state_ += 0x9e3779b97f4a7c15);
        mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9;
        mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111eb;
        return mixed ^ (mixed >> 31);
    }

private:
    std::uint64_t state_ = system_entropy();
};

thread_local NameGenerator names;

std::string temporary_name(const AtomicWriteForm& form) {
    std::string name(form.prefix);
    std::uint64_t bits = names.next();
    for (int count = 0; count < random_name_length; ++count, bits /= name_alphabet.size()) {
        name += name_alphabet[bits % name_alphabet.size()];
    }
    return name.append(form.suffix);
}

AtomicWriteFailure failure(Step step, std::error_code error) { return {step, StoreCause::of(error)}; }

StoreCause cause_at(std::error_code error, fs::path path) {
    StoreCause cause = StoreCause::of(error);
    cause.at = std::move(path);
    return cause;
}

StoreCause too_many_temporaries(const fs::path& folder) {
    StoreCause cause = StoreCause::text("too many temporary files exist");
    cause.at = folder;
    return cause;
}

/// Draws fresh names until `make` finds one free. A failure is the failure of the write, so that it names what the
/// user knows of, and not a temporary that never came to be.
template <class Make>
Result<fs::path, AtomicWriteFailure> under_fresh_name(const fs::path& folder, const AtomicWriteForm& form,
                                                      AtomicWriteFailure on_failure, Make make) {
    for (int attempt = 0; attempt < most_creations; ++attempt) {
        if (attempt == attempts_before_reseed) names.reseed();
        fs::path path = folder / temporary_name(form);
        const std::error_code error = make(path);
        if (!error) return path;
        if (error == std::errc::file_exists || error == std::errc::address_in_use) continue;
        on_failure.cause.os = error;
        return fail(std::move(on_failure));
    }
    return fail(AtomicWriteFailure{Step::CreateTemporary, too_many_temporaries(folder)});
}

/// A temporary file being written, held so that a later write tells it from one whose writer died. Unnamed
/// until it is complete where the file system allows, so that a process killed while writing leaves nothing.
struct Temporary {
    File file;
    fs::path path; ///< Empty while unnamed.
};

/// The file whose creation failed is the destination's new content: its temporary has no name, or one the user never
/// chose.
AtomicWriteFailure creation_failure(std::error_code error, const fs::path& destination) {
    return {Step::CreateTemporary, cause_at(error, destination)};
}

Result<Temporary, AtomicWriteFailure> create_temporary(const fs::path& folder, const AtomicWriteForm& form,
                                                       const fs::path& destination) {
    auto unnamed = create_unnamed_file(folder, 0600);
    if (unnamed) return Temporary{std::move(*unnamed), {}};
    if (unnamed.error() != std::errc::operation_not_supported) {
        return fail(creation_failure(unnamed.error(), destination));
    }
    Temporary created;
    const AtomicWriteFailure failed = creation_failure({}, destination);
    created.path = CORVANE_TRY(under_fresh_name(folder, form, failed, [&](const fs::path& path) {
        auto file = File::open(path, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (!file) return file.error();
        hold_while_writing(*file);
        created.file = std::move(*file);
        return std::error_code();
    }));
    return created;
}

Result<void, AtomicWriteFailure> write_whole(const File& file, ByteSpan bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.descriptor(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return fail(failure(Step::WriteTemporary, last_os_error()));
        if (written == 0) {
            return fail(AtomicWriteFailure{Step::WriteTemporary, StoreCause::text("failed to write whole buffer")});
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

Result<void, AtomicWriteFailure> fill_and_replace(Temporary& temporary, const fs::path& folder,
                                                  const AtomicWriteForm& form, const fs::path& destination,
                                                  ByteSpan bytes) {
    CORVANE_TRY(write_whole(temporary.file, bytes));
    if (auto synced = temporary.file.sync(); !synced) return fail(failure(Step::SyncTemporary, synced.error()));
    if (temporary.path.empty()) {
        // A name is given only where none exists; the file then takes the destination's place by a rename.
        // The sentence of a failed replacement names the destination already.
        const AtomicWriteFailure failed{Step::Replace, {}};
        temporary.path = CORVANE_TRY(under_fresh_name(folder, form, failed, [&](const fs::path& path) {
            auto named = name_unnamed_file(temporary.file, path);
            return named ? std::error_code() : named.error();
        }));
    }
    if (auto moved = move_held_into_place(temporary.file, temporary.path, destination); !moved) {
        return fail(failure(Step::Replace, moved.error()));
    }
    temporary.path.clear();
    return {};
}

ProjectStoreError store_error(Kind kind, fs::path path, StoreCause cause) {
    return {.kind = kind, .path = std::move(path), .cause = std::move(cause)};
}

} // namespace

Result<fs::path, ProjectStoreError> resolve_project_directory(const fs::path& destination) {
    const fs::path name = destination.filename();
    if (name.empty() || name == "." || name == "..") {
        return fail(ProjectStoreError{.kind = Kind::InvalidDestination, .path = destination});
    }
    const fs::path folder = destination.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

Result<void, AtomicWriteFailure> write_atomically(const fs::path& destination, const fs::path& folder, ByteSpan bytes,
                                                  const AtomicWriteForm& form) {
    fs::path absolute = folder;
    if (folder.is_relative()) {
        std::error_code error;
        const fs::path current = fs::current_path(error);
        if (error) return fail(failure(Step::CreateTemporary, error));
        absolute = current / folder;
    }
    remove_abandoned_temporaries(absolute, {form.prefix, form.suffix});
    Temporary temporary = CORVANE_TRY(create_temporary(absolute, form, destination));
    if (auto replaced = fill_and_replace(temporary, absolute, form, destination, bytes); !replaced) {
        if (!temporary.path.empty()) ::unlink(temporary.path.c_str());
        return replaced;
    }
    temporary.file.close();
    if (!form.sync_folder) return {};
    if (auto synced = sync_folder(absolute); !synced) return fail(failure(Step::DirectorySync, synced.error()));
    return {};
}

Result<void, ProjectStoreError> write_project_atomically(const fs::path& destination, const fs::path& folder,
                                                         ByteSpan bytes) {
    static constexpr AtomicWriteForm project_form{.prefix = ".lumenfold-save-", .suffix = ".tmp"};
    auto written = write_atomically(destination, folder, bytes, project_form);
    if (written) return {};
    AtomicWriteFailure& failed = written.error();
    switch (failed.step) {
    case Step::CreateTemporary: return fail(store_error(Kind::CreateTemporary, folder, std::move(failed.cause)));
    case Step::WriteTemporary: return fail(store_error(Kind::WriteTemporary, destination, std::move(failed.cause)));
    case Step::SyncTemporary: return fail(store_error(Kind::SyncTemporary, destination, std::move(failed.cause)));
    case Step::Replace: return fail(store_error(Kind::Replace, destination, std::move(failed.cause)));
    case Step::DirectorySync: return fail(store_error(Kind::DirectorySync, folder, std::move(failed.cause)));
    }
    return {};
}

Result<Bytes, ProjectStoreError> read_project_bytes(const fs::path& path) {
    auto bytes = read_file(path, max_project_bytes);
    if (bytes) return std::move(*bytes);
    if (bytes.error().is_too_large()) {
        // Every oversized file reports the same size, as if it had been read up to one byte past the limit.
        return fail(ProjectStoreError{
            .kind = Kind::TooLarge, .path = path, .size = max_project_bytes + 1, .limit = max_project_bytes});
    }
    return fail(store_error(Kind::Read, path, StoreCause::of(bytes.error().cause)));
}

} // namespace corvane::project_store
