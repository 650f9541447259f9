#include "corvane_intent/reference.hpp"

#include <fmt/format.h>

namespace corvane::intent {

Reference reference_string(const document::HierarchyNode& node) {
    return node.is_group() ? reference_string(*node.group()) : reference_string(*node.entity());
}

std::string format_content_id(document::ContentID id) { return fmt::format("{:016x}", id); }

Reference texture_reference_string(document::ContentID texture) { return "texture3d:" + format_content_id(texture); }

} // namespace corvane::intent
