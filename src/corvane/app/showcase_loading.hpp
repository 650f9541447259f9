#pragma once

#include "corvane/app/app.hpp"
#include "corvane_base/bytes.hpp"

namespace corvane::shell {

/// Starts decoding the built-in showcase documents on a thread of their own; the hub shows each as it is ready.
void start_showcase_loading(App& app, ByteSpan table);
/// Moves the documents that are ready into the editor's showcase list, in table order, up to the list's limit.
/// True when any came.
bool take_showcase_projects(App& app);

} // namespace corvane::shell
