#pragma once

#include "corvane_document/types/ids.hpp"
#include "corvane_intent/clip.hpp"

namespace corvane::editor {

/// The options of a clip paste, kept until the pasteboard text arrives.
struct PendingClipPaste {
    document::ProjectID project;
    double stagger_seconds = 0;
    intent::ClipPasteMapping mapping = intent::ClipPasteMapping::Auto;
    bool reverse = false;
    bool distribute = false;
    bool operator==(const PendingClipPaste&) const = default;
};

} // namespace corvane::editor
