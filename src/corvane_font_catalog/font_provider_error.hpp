#pragma once

#include <cstdint>
#include <string>

namespace corvane::font_catalog {

/// The failure of a request to the web font service. Only its text leaves the font jobs.
struct FontProviderError {
    enum class Kind : std::uint8_t {
        HttpClient,
        Request,
        HttpStatus,
        ResponseTooLarge,
        ResponseRead,
        InvalidResponse,
        InvalidFontId,
        FaceUnavailable,
        UntrustedUrl,
    };

    Kind kind = Kind::Request;
    std::string cause;        ///< The client's, the reader's or the JSON error's own text.
    std::uint16_t status = 0; ///< For `HttpStatus`.
    std::uint64_t limit = 0;  ///< For `ResponseTooLarge`.
    bool operator==(const FontProviderError&) const = default;
};
std::string describe(const FontProviderError& error);

} // namespace corvane::font_catalog
