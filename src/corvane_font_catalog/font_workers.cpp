#include "corvane_font_catalog/font_workers.hpp"

#include "corvane_base/invariant.hpp"

#include <exception>
#include <thread>

#include <fmt/format.h>

namespace corvane::font_catalog {
namespace {

using Kind = FontProviderError::Kind;

constexpr std::size_t max_npm_version_bytes = 32;

FontProviderError invalid_response(const json::Error& error) {
    return {.kind = Kind::InvalidResponse, .cause = json::describe(error)};
}

Result<Bytes, FontProviderError> fetch_body(FontHttpClient& client, std::string_view url, std::string_view host,
                                            std::string_view path_prefix, std::uint64_t limit) {
    FontResponse response = CORVANE_TRY(send_trusted_request(client, url, host, path_prefix));
    return read_limited_body(response, limit);
}

Result<std::vector<CatalogFontSummary>, FontProviderError> load_catalog(const FontTransport& transport) {
    FontHttpClient client = CORVANE_TRY(build_font_http_client(transport));
    const std::string url = fmt::format("https://{}{}", font_api_host, catalog_path);
    const Bytes body = CORVANE_TRY(fetch_body(client, url, font_api_host, catalog_path, max_catalog_bytes));
    auto fonts = map_error(parse_catalog_list(body), invalid_response);
    if (!fonts) return fail(fonts.error());
    return summarize_catalog(std::move(*fonts));
}

bool is_valid_npm_version(std::string_view version) {
    const auto allowed = [](char byte) { return (byte >= '0' && byte <= '9') || byte == '.' || byte == '-'; };
    return !version.empty() && version.size() <= max_npm_version_bytes && std::ranges::all_of(version, allowed);
}

/// The TrueType URL of the requested face, if the details offer one.
std::optional<std::string> find_face_url(const FontDetails& details, const WebFontRequest& request) {
    const auto styles = details.variants.find(std::to_string(request.weight));
    if (styles == details.variants.end()) return std::nullopt;
    const auto subsets = styles->second.find(std::string(document::font_style_words.text(request.style)));
    if (subsets == styles->second.end()) return std::nullopt;
    const auto variant = subsets->second.find(request.subset);
    if (variant == subsets->second.end()) return std::nullopt;
    return variant->second.url.ttf;
}

/// Replaces "@latest/" after the font id by the published version; none when the URL never names it so.
std::optional<std::string> pin_version(std::string_view url, std::string_view font_id, std::string_view version) {
    const std::string floating = fmt::format("{}@latest/", font_id);
    const std::string pinned = fmt::format("{}@{}/", font_id, version);
    std::string result;
    bool replaced = false;
    for (std::size_t start = 0;;) {
        const std::size_t found = url.find(floating, start);
        if (found == std::string_view::npos) {
            result += url.substr(start);
            break;
        }
        result += url.substr(start, found - start);
        result += pinned;
        start = found + floating.size();
        replaced = true;
    }
    if (!replaced) return std::nullopt;
    return result;
}

Result<InspectedFont, std::string> download_font(const WebFontRequest& request, const FontTransport& transport) {
    const auto text = [](const FontProviderError& error) { return describe(error); };
    auto client = build_font_http_client(transport);
    if (!client) return fail(text(client.error()));
    if (!is_valid_font_id(request.font_id)) return fail(text({.kind = Kind::InvalidFontId}));

    const std::string details_url = fmt::format("https://{}{}{}", font_api_host, details_path_prefix, request.font_id);
    const auto body = fetch_body(*client, details_url, font_api_host, details_path_prefix, max_details_bytes);
    if (!body) return fail(text(body.error()));
    const auto details = parse_font_details(*body);
    if (!details) return fail(text(invalid_response(details.error())));

    const FontProviderError unavailable{.kind = Kind::FaceUnavailable};
    if (details->id != request.font_id || details->family != request.family ||
        !is_valid_npm_version(details->npm_version))
        return fail(text(unavailable));
    const auto face_url = find_face_url(*details, request);
    if (!face_url) return fail(text(unavailable));
    const auto pinned = pin_version(*face_url, request.font_id, details->npm_version);
    if (!pinned) return fail(text({.kind = Kind::UntrustedUrl}));

    auto font = fetch_body(*client, *pinned, font_cdn_host, font_file_path_prefix, max_font_download_bytes);
    if (!font) return fail(text(font.error()));
    auto inspected = inspect_font_bytes(SharedBytes(std::move(*font)));
    if (!inspected) return fail(describe(inspected.error()));
    return std::move(*inspected);
}

/// A job's thread ends here whatever happens, and closes its channel, so that a job that could not send its event
/// is seen to have stopped.
template <class Job>
void run_detached(Channel<FontWorkerEvent> events, Job job) {
    std::thread([events = std::move(events), job = std::move(job)]() mutable {
        try {
            job(events);
        } catch (const std::exception& error) {
            report_failure("font job", error.what());
        }
        events.close();
    }).detach();
}

} // namespace

void fetch_font_catalog(Channel<FontWorkerEvent> events, const FontTransport& transport) {
    auto fonts = load_catalog(transport);
    FontCatalogEvent event{fonts ? Result<std::vector<CatalogFontSummary>, std::string>(std::move(*fonts))
                                 : fail(describe(fonts.error()))};
    events.send(std::move(event));
}

void fetch_font_details(Channel<FontWorkerEvent> events, const WebFontRequest& request,
                        const FontTransport& transport) {
    events.send(FontDownloadEvent{.request = request, .result = download_font(request, transport)});
}

void start_font_catalog_job(Channel<FontWorkerEvent> events, FontTransport transport) {
    run_detached(std::move(events), [transport = std::move(transport)](const Channel<FontWorkerEvent>& channel) {
        fetch_font_catalog(channel, transport);
    });
}

void start_font_download_job(Channel<FontWorkerEvent> events, WebFontRequest request, FontTransport transport) {
    run_detached(std::move(events),
                 [request = std::move(request), transport = std::move(transport)](
                     const Channel<FontWorkerEvent>& channel) { fetch_font_details(channel, request, transport); });
}

} // namespace corvane::font_catalog
