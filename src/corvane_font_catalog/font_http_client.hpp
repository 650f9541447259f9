#pragma once

#include "corvane_base/bytes.hpp"
#include "corvane_base/result.hpp"
#include "corvane_font_catalog/font_provider_error.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one road by which the font jobs reach the network: HTTPS only, to the host and path the caller trusts, every
// redirect checked before it is followed, every body bounded.
namespace corvane::font_catalog {

/// How connections are made, passed in so that tests can serve the real host names from a loopback server.
struct FontTransport {
    /// Certificate authorities to trust in place of the system's, as one PEM file.
    std::optional<std::filesystem::path> certificate_authorities;
    /// Where connections for a host really go, as "HOST:PORT:CONNECT-HOST:CONNECT-PORT". Names and checks of URLs
    /// stay those of the real hosts, certificates included.
    std::vector<std::string> connect_to;
};

inline constexpr std::string_view font_user_agent = "Lumenfold/0.1.0";
inline constexpr long font_request_seconds = 15;
inline constexpr long font_connect_seconds = 5;
inline constexpr int max_font_redirects = 3;

struct HttpSession;
struct Transfer;

/// One client for one job; nothing of it outlives the job.
class FontHttpClient {
public:
    explicit FontHttpClient(std::unique_ptr<HttpSession> session);
    FontHttpClient(FontHttpClient&&) noexcept;
    FontHttpClient& operator=(FontHttpClient&&) noexcept;
    ~FontHttpClient();

    HttpSession& session() { return *session_; }

private:
    std::unique_ptr<HttpSession> session_;
};

/// A response whose status and headers have arrived and whose body has not yet been read.
class FontResponse {
public:
    explicit FontResponse(std::unique_ptr<Transfer> transfer);
    FontResponse(FontResponse&&) noexcept;
    FontResponse& operator=(FontResponse&&) noexcept;
    ~FontResponse();

    std::uint16_t status() const;
    /// The length the server announced, if it did.
    std::optional<std::uint64_t> content_length() const;
    Transfer& transfer() { return *transfer_; }

private:
    std::unique_ptr<Transfer> transfer_;
};

Result<FontHttpClient, FontProviderError> build_font_http_client(const FontTransport& transport = {});

/// Sends one GET to `url` when it, and every redirect after it, is https on `host` under `path_prefix`; the first URL
/// must carry no user name or password either. A status outside 200..299 is an error.
Result<FontResponse, FontProviderError> send_trusted_request(FontHttpClient& client, std::string_view url,
                                                             std::string_view host, std::string_view path_prefix);

/// The whole body, refused once it is longer than `limit`; a body of exactly `limit` bytes passes.
Result<Bytes, FontProviderError> read_limited_body(FontResponse& response, std::uint64_t limit);

} // namespace corvane::font_catalog
