#pragma once

#include "corvane/app/app_startup.hpp"
#include "corvane_document/format/document_file.hpp"
#include "support/rich_document.hpp"
#include "support/scratch_folder.hpp"

#include <gmock/gmock.h>

namespace corvane::shell::test {

/// A clock that moves only when told to.
struct ManualClock {
    std::shared_ptr<Instant> now = std::make_shared<Instant>(Clock::now());

    void advance(Clock::duration by) const { *now += by; }
    editor::EditorEnvironment environment() const {
        editor::EditorEnvironment environment;
        environment.clock = [now = now] { return *now; };
        environment.ids = IdSource(7);
        return environment;
    }
};

/// The user's folders under a scratch home, this release's and the earlier one's.
inline StartupFolders folders_in(const corvane::test::ScratchFolder& home) {
    const EnvironmentLookup environment = [home = home.path()](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return home.string();
        return std::nullopt;
    };
    return {.current = user_folders("lumenfold", environment), .legacy = user_folders("corvane", environment)};
}

/// The rich test document as the editor holds it.
inline document::Scene rich_scene() {
    auto file = document::decode_document_file(corvane::test::rich_document_text());
    EXPECT_TRUE(file);
    return std::move(file->scene);
}

} // namespace corvane::shell::test
