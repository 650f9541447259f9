#pragma once

#include "corvane/app/app.hpp"

namespace corvane::shell {

/// Carries out one request that the editor queued, once the editor frame has run.
void perform_platform_effect(App& app, const editor::PlatformEffect& effect);

} // namespace corvane::shell
