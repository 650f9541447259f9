#pragma once

#include <span>
#include <string>
#include <string_view>

namespace corvane::editor {

/// A Lua module built into the program, served to `require` under `name`.
struct EmbeddedModule {
    std::string_view name;
    /// "@embedded/" and the module's file under the embedded folder.
    std::string chunk_name;
    std::string_view source;
};

/// Every module that `require` can reach in embedded mode, in a fixed order.
std::span<const EmbeddedModule> embedded_modules();

/// The chunk that returns the main module. No `require` reaches it.
EmbeddedModule embedded_main_chunk();

} // namespace corvane::editor
