#pragma once

#include "corvane_base/result.hpp"
#include "corvane_project_store/store_error.hpp"

#include <cstdint>
#include <future>
#include <optional>

namespace corvane::shell {

struct App;

/// The autosave writes on a thread of its own, so that a large document never holds up a frame, and writes only
/// what it has not written already.
struct Autosave {
    struct Writing {
        std::future<Result<void, project_store::RecoveryError>> done;
        std::uint64_t revision = 0;
    };
    std::optional<Writing> writing;
    /// The scene revision that the snapshot on disk holds.
    std::optional<std::uint64_t> written_revision;
    /// The last write failed: the window has been told, and is told again once a write succeeds.
    bool failing = false;
};

/// Removes a snapshot that a clean document no longer needs, and writes one at most every 10 s while it is dirty.
void keep_autosave_current(App& app);

/// Waits for a snapshot being written, as before closing or removing it.
void finish_autosave(App& app);

} // namespace corvane::shell
