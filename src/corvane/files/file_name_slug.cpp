#include "corvane/files/file_name_slug.hpp"

#include "corvane_base/utf8.hpp"

namespace corvane::shell {
namespace {

bool is_kept(char32_t character) {
    return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'z') ||
           (character >= 'A' && character <= 'Z') || character == '_' || character == '-';
}

} // namespace

std::string file_name_slug(std::string_view name) {
    const std::string_view trimmed = utf8::trim(name);
    std::string slug;
    bool after_separator = false;
    for (std::size_t offset = 0; offset < trimmed.size();) {
        const utf8::Decoded decoded = utf8::decode(trimmed, offset);
        offset += std::max<std::size_t>(decoded.length, 1);
        if (decoded.valid && is_kept(decoded.character)) {
            slug.push_back(static_cast<char>(decoded.character));
            after_separator = false;
        } else if (!slug.empty() && !after_separator) {
            slug.push_back('-');
            after_separator = true;
        }
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    return slug.empty() ? std::string("Untitled") : slug;
}

} // namespace corvane::shell
