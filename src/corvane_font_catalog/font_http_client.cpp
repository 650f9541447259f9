#include "corvane_font_catalog/font_http_client.hpp"

#include "corvane_base/utf8.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace corvane::font_catalog {
namespace {

using Kind = FontProviderError::Kind;

constexpr int poll_milliseconds = 100;

FontProviderError untrusted_url() { return {.kind = Kind::UntrustedUrl}; }

std::string client_text(CURLcode code, const char* detail) {
    return detail && *detail ? std::string(detail) : std::string(curl_easy_strerror(code));
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

std::optional<std::string> url_part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string copy(text);
    curl_free(text);
    return copy;
}

bool is_single_dot(std::string_view segment) { return segment == "." || utf8::to_ascii_lower(segment) == "%2e"; }

bool is_double_dot(std::string_view segment) {
    const std::string lower = utf8::to_ascii_lower(segment);
    return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

/// The path with its dot segments resolved, percent-encoded ones included, as a standard URL parser resolves them.
/// curl leaves "%2e%2e" for the server to resolve, which would step out of a trusted prefix after it was checked.
std::string resolved_path(std::string_view path) {
    std::vector<std::string_view> kept;
    std::string_view rest = path.starts_with('/') ? path.substr(1) : path;
    while (true) {
        const std::size_t end = rest.find('/');
        const std::string_view segment = rest.substr(0, end);
        const bool last = end == std::string_view::npos;
        if (is_double_dot(segment)) {
            if (!kept.empty()) kept.pop_back();
            if (last) kept.push_back("");
        } else if (is_single_dot(segment)) {
            if (last) kept.push_back("");
        } else {
            kept.push_back(segment);
        }
        if (last) break;
        rest.remove_prefix(end + 1);
    }
    std::string resolved;
    for (const std::string_view segment : kept) resolved.append("/").append(segment);
    return resolved.empty() ? "/" : resolved;
}

/// An absolute URL, as the request will send it; none when it does not parse.
UrlHandle parse_url(std::string_view text) {
    UrlHandle url(curl_url());
    if (!url) return nullptr;
    const std::string owned(text);
    if (curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), 0) != CURLUE_OK) return nullptr;
    if (const auto path = url_part(url.get(), CURLUPART_PATH); path && path->find('%') != std::string::npos) {
        const std::string resolved = resolved_path(*path);
        if (curl_url_set(url.get(), CURLUPART_PATH, resolved.c_str(), 0) != CURLUE_OK) return nullptr;
    }
    return url;
}

enum class Credentials : bool { Ignored, Refused };

bool is_trusted(CURLU* url, std::string_view host, std::string_view path_prefix, Credentials credentials) {
    const auto scheme = url_part(url, CURLUPART_SCHEME);
    const auto url_host = url_part(url, CURLUPART_HOST);
    const auto path = url_part(url, CURLUPART_PATH);
    if (scheme != "https" || url_host != host || !path || !path->starts_with(path_prefix)) return false;
    if (credentials == Credentials::Ignored) return true;
    const auto user = url_part(url, CURLUPART_USER);
    return (!user || user->empty()) && !url_part(url, CURLUPART_PASSWORD);
}

} // namespace

struct HttpSession {
    CURLM* multi = nullptr;
    FontTransport transport;
    HeaderList connect_to;

    ~HttpSession() {
        if (multi) curl_multi_cleanup(multi);
    }
};

/// One request on the session's handle. Its body waits, paused, until it is read.
struct Transfer {
    HttpSession& session;
    CURL* easy = nullptr;
    UrlHandle url;
    HeaderList headers;
    char error_text[CURL_ERROR_SIZE] = {};
    bool reading = false;
    bool paused = false;
    bool finished = false;
    CURLcode result = CURLE_OK;
    std::uint64_t limit = 0;
    bool overflowed = false;
    Bytes body;

    explicit Transfer(HttpSession& owner) : session(owner) {}
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (!easy) return;
        curl_multi_remove_handle(session.multi, easy);
        curl_easy_cleanup(easy);
    }

    std::string failure_text() const { return client_text(result, error_text); }

    static std::size_t receive(char* data, std::size_t, std::size_t count, void* owner) {
        auto& transfer = *static_cast<Transfer*>(owner);
        if (!transfer.reading) {
            // The same bytes come again once the body is read.
            transfer.paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        const std::uint64_t room = transfer.limit + 1 - transfer.body.size();
        const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(count, room));
        transfer.body.insert(transfer.body.end(), data, data + taken);
        if (transfer.body.size() <= transfer.limit) return count;
        transfer.overflowed = true;
        return 0;
    }

    /// Runs the transfer until it ends, or until its body is about to arrive while it is not being read.
    void advance() {
        while (!finished && !(paused && !reading)) {
            int running = 0;
            curl_multi_perform(session.multi, &running);
            int waiting = 0;
            while (CURLMsg* message = curl_multi_info_read(session.multi, &waiting)) {
                if (message->msg != CURLMSG_DONE || message->easy_handle != easy) continue;
                finished = true;
                result = message->data.result;
            }
            if (finished || (paused && !reading)) return;
            curl_multi_poll(session.multi, nullptr, 0, poll_milliseconds, nullptr);
        }
    }
};

FontHttpClient::FontHttpClient(std::unique_ptr<HttpSession> session) : session_(std::move(session)) {}
FontHttpClient::FontHttpClient(FontHttpClient&&) noexcept = default;
FontHttpClient& FontHttpClient::operator=(FontHttpClient&&) noexcept = default;
FontHttpClient::~FontHttpClient() = default;

FontResponse::FontResponse(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
FontResponse::FontResponse(FontResponse&&) noexcept = default;
FontResponse& FontResponse::operator=(FontResponse&&) noexcept = default;
FontResponse::~FontResponse() = default;

std::uint16_t FontResponse::status() const {
    long code = 0;
    curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<std::uint16_t>(std::clamp<long>(code, 0, UINT16_MAX));
}

std::optional<std::uint64_t> FontResponse::content_length() const {
    curl_off_t length = -1;
    if (curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(length);
}

Result<FontHttpClient, FontProviderError> build_font_http_client(const FontTransport& transport) {
    static std::once_flag initialised;
    static CURLcode initialisation = CURLE_OK;
    std::call_once(initialised, [] { initialisation = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (initialisation != CURLE_OK)
        return fail(FontProviderError{.kind = Kind::HttpClient, .cause = curl_easy_strerror(initialisation)});

    auto session = std::make_unique<HttpSession>();
    session->multi = curl_multi_init();
    if (!session->multi)
        return fail(FontProviderError{.kind = Kind::HttpClient, .cause = curl_easy_strerror(CURLE_OUT_OF_MEMORY)});
    session->transport = transport;
    for (const std::string& entry : transport.connect_to) {
        curl_slist* grown = curl_slist_append(session->connect_to.get(), entry.c_str());
        if (!grown)
            return fail(FontProviderError{.kind = Kind::HttpClient, .cause = curl_easy_strerror(CURLE_OUT_OF_MEMORY)});
        static_cast<void>(session->connect_to.release());
        session->connect_to.reset(grown);
    }
    return FontHttpClient(std::move(session));
}

namespace {

/// A configured GET of `url`, started and run until its headers have arrived or it failed.
Result<std::unique_ptr<Transfer>, FontProviderError> start_transfer(HttpSession& session, UrlHandle url) {
    auto transfer = std::make_unique<Transfer>(session);
    transfer->url = std::move(url);
    transfer->easy = curl_easy_init();
    const auto client_failure = [](CURLcode code) {
        return FontProviderError{.kind = Kind::HttpClient, .cause = curl_easy_strerror(code)};
    };
    if (!transfer->easy) return fail(client_failure(CURLE_OUT_OF_MEMORY));
    transfer->headers.reset(curl_slist_append(nullptr, "Accept: */*"));

    CURL* easy = transfer->easy;
    CURLcode setup = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (setup == CURLE_OK) setup = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_CURLU, transfer->url.get());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_USERAGENT, std::string(font_user_agent).c_str());
    set(CURLOPT_HTTPHEADER, transfer->headers.get());
    set(CURLOPT_TIMEOUT, font_request_seconds);
    set(CURLOPT_CONNECTTIMEOUT, font_connect_seconds);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_ERRORBUFFER, transfer->error_text);
    set(CURLOPT_WRITEFUNCTION, &Transfer::receive);
    set(CURLOPT_WRITEDATA, transfer.get());
    if (session.connect_to) set(CURLOPT_CONNECT_TO, session.connect_to.get());
    if (session.transport.certificate_authorities)
        set(CURLOPT_CAINFO, session.transport.certificate_authorities->c_str());
    if (setup != CURLE_OK) return fail(client_failure(setup));
    if (const CURLMcode added = curl_multi_add_handle(session.multi, easy); added != CURLM_OK)
        return fail(FontProviderError{.kind = Kind::HttpClient, .cause = curl_multi_strerror(added)});

    transfer->advance();
    if (transfer->finished && transfer->result != CURLE_OK)
        return fail(FontProviderError{.kind = Kind::Request, .cause = transfer->failure_text()});
    return transfer;
}

std::optional<std::string> redirect_target(const FontResponse& response, Transfer& transfer) {
    if (response.status() < 300 || response.status() > 399) return std::nullopt;
    char* location = nullptr;
    if (curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
        return std::nullopt;
    return std::string(location);
}

} // namespace

Result<FontResponse, FontProviderError> send_trusted_request(FontHttpClient& client, std::string_view url,
                                                             std::string_view host, std::string_view path_prefix) {
    std::string target(url);
    // Each hop is checked before anything is sent to it, so an untrusted redirect is never even requested.
    for (int redirects = 0;; ++redirects) {
        UrlHandle parsed = parse_url(target);
        const Credentials credentials = redirects == 0 ? Credentials::Refused : Credentials::Ignored;
        if (!parsed || !is_trusted(parsed.get(), host, path_prefix, credentials)) return fail(untrusted_url());

        FontResponse response(CORVANE_TRY(start_transfer(client.session(), std::move(parsed))));
        if (auto next = redirect_target(response, response.transfer())) {
            if (redirects == max_font_redirects)
                return fail(
                    FontProviderError{.kind = Kind::Request, .cause = curl_easy_strerror(CURLE_TOO_MANY_REDIRECTS)});
            target = std::move(*next);
            continue;
        }
        if (response.status() < 200 || response.status() > 299)
            return fail(FontProviderError{.kind = Kind::HttpStatus, .status = response.status()});
        return response;
    }
}

Result<Bytes, FontProviderError> read_limited_body(FontResponse& response, std::uint64_t limit) {
    const FontProviderError too_large{.kind = Kind::ResponseTooLarge, .limit = limit};
    const auto announced = response.content_length();
    if (announced && *announced > limit) return fail(too_large);

    Transfer& transfer = response.transfer();
    transfer.limit = limit;
    transfer.body.reserve(static_cast<std::size_t>(std::min(announced.value_or(0), limit)));
    transfer.reading = true;
    if (transfer.paused) {
        transfer.paused = false;
        curl_easy_pause(transfer.easy, CURLPAUSE_CONT);
    }
    transfer.advance();
    if (transfer.overflowed) return fail(too_large);
    if (transfer.result != CURLE_OK)
        return fail(FontProviderError{.kind = Kind::ResponseRead, .cause = transfer.failure_text()});
    return std::move(transfer.body);
}

} // namespace corvane::font_catalog
