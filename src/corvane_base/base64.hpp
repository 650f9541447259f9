#pragma once

#include "corvane_base/bytes.hpp"

#include <optional>
#include <string>

namespace corvane {

/// Standard alphabet, padded.
std::string base64_encode(ByteSpan bytes);

/// Standard alphabet. Padding is optional and ASCII white space is skipped; anything else gives nothing.
std::optional<Bytes> base64_decode(std::string_view text);

} // namespace corvane
