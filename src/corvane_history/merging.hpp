#pragma once

#include "corvane_document/scene/scene_operation.hpp"

namespace corvane::history {

/// `next` may join the edit group whose latest operation is `reference`: same kind, same target.
bool operations_merge(const document::SceneOperation& reference, const document::SceneOperation& next);

} // namespace corvane::history
