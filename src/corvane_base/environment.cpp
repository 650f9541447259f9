#include "corvane_base/environment.hpp"

#include "corvane_base/utf8.hpp"

#include <cstdlib>

namespace corvane {

std::optional<std::string> environment_variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value || *value == '\0') return std::nullopt;
    return value;
}

std::optional<std::string> env_var_with_prefixes(std::string_view name) {
    const std::string suffix = utf8::to_upper(name);
    for (const char* prefix : {"LUMENFOLD_", "CORVANE_"}) {
        if (const char* value = std::getenv((prefix + suffix).c_str())) return value;
    }
    return std::nullopt;
}

} // namespace corvane
