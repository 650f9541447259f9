#include "corvane_renderer/render_notice.hpp"

#include <fmt/format.h>

namespace corvane::renderer {

std::string describe(const RenderNotice& notice) {
    if (notice.kind == dropped_bevel_notice) {
        return fmt::format("the bevel of '{}' is omitted: its letters are too thin for a bevel {} wide",
                           notice.entity_name, notice.value);
    }
    return fmt::format("'{}' is not shown as asked", notice.entity_name);
}

} // namespace corvane::renderer
