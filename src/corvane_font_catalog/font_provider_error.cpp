#include "corvane_font_catalog/font_provider_error.hpp"

#include "corvane_base/invariant.hpp"

#include <fmt/format.h>

namespace corvane::font_catalog {

std::string describe(const FontProviderError& error) {
    switch (error.kind) {
        using enum FontProviderError::Kind;
    case HttpClient: return "could not create HTTP client: " + error.cause;
    case Request: return "font provider request failed: " + error.cause;
    case HttpStatus: return fmt::format("font provider returned HTTP {}", error.status);
    case ResponseTooLarge: return fmt::format("font provider response exceeds {} bytes", error.limit);
    case ResponseRead: return "could not read provider response: " + error.cause;
    case InvalidResponse: return "font provider response is invalid: " + error.cause;
    case InvalidFontId: return "font ID is invalid";
    case FaceUnavailable: return "requested font face is unavailable";
    case UntrustedUrl: return "font provider returned an untrusted URL";
    }
    broken_invariant("every font provider error has a text");
}

} // namespace corvane::font_catalog
