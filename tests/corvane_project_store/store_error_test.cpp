#include "corvane_project_store/store_error.hpp"

#include <gtest/gtest.h>

namespace corvane::project_store {
namespace {

using Kind = ProjectStoreError::Kind;
using RecoveryKind = RecoveryError::Kind;

TEST(StoreErrors, NameTheFileInOneSentence) {
    const StoreCause denied = StoreCause::of(std::make_error_code(std::errc::permission_denied));
    const std::pair<ProjectStoreError, std::string> store_cases[] = {
        {{.kind = Kind::Decode,
          .path = "a\xff.lumenfold",
          .load_error = {.kind = document::DocumentLoadError::Kind::MissingVersion}},
         "failed to decode project 'a\uFFFD.lumenfold': document is missing its schema version"},
        {{.kind = Kind::SyncTemporary, .path = "/p", .cause = denied},
         "failed to sync the temporary project for '/p': Permission denied (os error 13)"},
        {{.kind = Kind::DirectorySync, .path = "/d", .cause = StoreCause::text("failed to write whole buffer")},
         "project was replaced, but directory '/d' could not be synced: failed to write whole buffer"},
        {{.kind = Kind::TooLarge, .path = "/p", .size = 536870913, .limit = 536870912},
         "project '/p' is 536870913 bytes; maximum is 536870912"},
    };
    for (const auto& [error, sentence] : store_cases) EXPECT_EQ(describe(error), sentence);

    const std::pair<RecoveryError, std::string> recovery_cases[] = {
        {{.kind = RecoveryKind::Store, .store = {.kind = Kind::InvalidDestination, .path = "/"}},
         "invalid project destination '/'"},
        {{.kind = RecoveryKind::ListRecoveryDirectory, .path = "/r", .cause = denied},
         "failed to list recovery directory '/r': Permission denied (os error 13)"},
        {{.kind = RecoveryKind::InspectRecovery, .path = "/r/k.lumenfold-recovery", .cause = denied},
         "failed to inspect recovery '/r/k.lumenfold-recovery': Permission denied (os error 13)"},
        {{.kind = RecoveryKind::RemoveRecovery, .path = "/r/k.lumenfold-recovery", .cause = denied},
         "failed to remove recovery '/r/k.lumenfold-recovery': Permission denied (os error 13)"},
    };
    for (const auto& [error, sentence] : recovery_cases) EXPECT_EQ(describe(error), sentence);
}

} // namespace
} // namespace corvane::project_store
