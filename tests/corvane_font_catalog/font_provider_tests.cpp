#include "corvane_font_catalog/font_workers.hpp"

#include "corvane_base/embedded_files.hpp"
#include "corvane_base/fnv.hpp"
#include "tls_test_server.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <map>

namespace corvane::font_catalog {
namespace {

using test::Reply;
using test::ServedRequest;
using testing::HasSubstr;
using testing::StartsWith;

const std::vector<std::string> served_hosts = {std::string(font_api_host), std::string(font_cdn_host),
                                               "elsewhere.example"};

/// One server for the whole program: making its certificates takes a moment. Each test sets the replies.
class FontProvider : public testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new test::TlsTestServer(served_hosts, [](const ServedRequest& request) {
            const std::lock_guard lock(replies_mutex);
            const auto reply = replies.find(request.host + request.path);
            return reply == replies.end() ? Reply{.status = 404, .body = "not here"} : reply->second;
        });
    }
    static void TearDownTestSuite() { delete server; }
    void SetUp() override {
        const std::lock_guard lock(replies_mutex);
        replies.clear();
        served_before = server->requests().size();
    }

    static void serve(std::string url_without_scheme, Reply reply) {
        const std::lock_guard lock(replies_mutex);
        replies[std::move(url_without_scheme)] = std::move(reply);
    }
    static std::vector<ServedRequest> served() {
        auto requests = server->requests();
        requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(served_before));
        return requests;
    }

    /// The body of a GET, or the error's text.
    static std::string get(std::string_view url, std::string_view host, std::string_view prefix,
                           std::uint64_t limit = max_catalog_bytes, std::optional<FontTransport> transport = {}) {
        auto client = build_font_http_client(transport.value_or(server->transport()));
        if (!client) return describe(client.error());
        auto response = send_trusted_request(*client, url, host, prefix);
        if (!response) return describe(response.error());
        auto body = read_limited_body(*response, limit);
        return body ? std::string(text_of(*body)) : describe(body.error());
    }

    static inline test::TlsTestServer* server = nullptr;
    static inline std::mutex replies_mutex;
    static inline std::map<std::string, Reply> replies;
    static inline std::size_t served_before = 0;
};

const std::string api = std::string(font_api_host);
const std::string cdn = std::string(font_cdn_host);
constexpr std::string_view untrusted = "font provider returned an untrusted URL";

TEST_F(FontProvider, RefusesUntrustedUrlsWithoutSendingAnything) {
    for (const std::string& url : std::vector<std::string>{
             "http://" + api + "/v1/fonts",
             "https://elsewhere.example/v1/fonts",
             "https://" + api + "/v2/fonts",
             "https://user@" + api + "/v1/fonts",
             "https://:secret@" + api + "/v1/fonts",
             "https://" + api + ".elsewhere.example/v1/fonts",
             "https://" + api + "/v1/fonts/%2e%2e/%2E%2e/v2/fonts",
             "https://" + api + "/v1/fonts/.%2e/.%2E/v2/fonts",
             "not a url",
             "/v1/fonts",
         }) {
        EXPECT_EQ(get(url, api, "/v1/fonts"), untrusted) << url;
    }
    EXPECT_TRUE(served().empty());
}

TEST_F(FontProvider, SendsTheFixedHeadersAndAcceptsOnlySuccessStatuses) {
    serve(api + "/v1/fonts?x=1", {.body = "[]"});
    serve(api + "/v1/fonts/ok", {.status = 299, .body = "edge"});
    serve(api + "/v1/fonts/multiple", {.status = 300});
    EXPECT_EQ(get("https://" + api + "/v1/fonts?x=1#top", api, "/v1/fonts"), "[]");
    EXPECT_EQ(get("https://" + api + ":443/v1/fonts/ok", api, "/v1/fonts"), "edge");
    EXPECT_EQ(get("https://" + api + "/v1/fonts/multiple", api, "/v1/fonts"), "font provider returned HTTP 300");
    EXPECT_EQ(get("https://" + api + "/v1/fonts/missing", api, "/v1/fonts"), "font provider returned HTTP 404");

    const auto requests = served();
    ASSERT_FALSE(requests.empty());
    EXPECT_THAT(requests[0].headers, StartsWith("GET /v1/fonts?x=1 HTTP/1.1"));
    EXPECT_THAT(requests[0].headers, HasSubstr("User-Agent: Lumenfold/0.1.0"));
    EXPECT_THAT(requests[0].headers, HasSubstr("Accept: */*"));
}

TEST_F(FontProvider, BoundsTheBodyWhetherItsLengthIsAnnouncedOrNot) {
    const std::string exact(max_catalog_bytes, 'x');
    for (const bool announce : {true, false}) {
        serve(api + "/v1/fonts/exact", {.body = exact, .announce_length = announce});
        serve(api + "/v1/fonts/over", {.body = exact + "y", .announce_length = announce});
        EXPECT_EQ(get("https://" + api + "/v1/fonts/exact", api, "/v1/fonts").size(), exact.size()) << announce;
        EXPECT_EQ(get("https://" + api + "/v1/fonts/over", api, "/v1/fonts"),
                  "font provider response exceeds 4194304 bytes")
            << announce;
    }
}

TEST_F(FontProvider, ReportsABodyThatBreaksOff) {
    serve(api + "/v1/fonts", {.body = std::string(1000, 'x'), .cut_after = 10});
    EXPECT_THAT(get("https://" + api + "/v1/fonts", api, "/v1/fonts"),
                StartsWith("could not read provider response: "));
}

TEST_F(FontProvider, ChecksEveryRedirectBeforeFollowingIt) {
    serve(api + "/v1/fonts/a", {.status = 302, .location = "/v1/fonts/b"});
    serve(api + "/v1/fonts/b", {.status = 301, .location = "https://" + api + "/v1/fonts/c"});
    serve(api + "/v1/fonts/c", {.body = "arrived"});
    serve(api + "/v1/fonts/off-host", {.status = 302, .location = "https://elsewhere.example/v1/fonts/c"});
    serve(api + "/v1/fonts/off-path", {.status = 307, .location = "/v2/fonts/c"});
    serve(api + "/v1/fonts/plain", {.status = 302, .location = "http://" + api + "/v1/fonts/c"});
    serve(api + "/v1/fonts/encoded-dots", {.status = 302, .location = "/v1/fonts/%2e%2e/%2e%2e/v2/fonts/c"});
    serve("elsewhere.example/v1/fonts/c", {.body = "stolen"});
    serve(api + "/v2/fonts/c", {.body = "stolen"});

    EXPECT_EQ(get("https://" + api + "/v1/fonts/a", api, "/v1/fonts"), "arrived");
    // Encoded dot segments that stay under the prefix are resolved before the request is sent.
    EXPECT_EQ(get("https://" + api + "/v1/fonts/x/%2E/%2e%2e/c", api, "/v1/fonts"), "arrived");
    for (const std::string_view start : {"off-host", "off-path", "plain", "encoded-dots"})
        EXPECT_EQ(get(fmt::format("https://{}/v1/fonts/{}", api, start), api, "/v1/fonts"), untrusted) << start;
    for (const ServedRequest& request : served()) {
        EXPECT_EQ(request.host, api);
        EXPECT_THAT(request.path, StartsWith("/v1/fonts/"));
    }
}

TEST_F(FontProvider, FollowsAtMostThreeRedirects) {
    for (int hop = 0; hop < 4; ++hop)
        serve(fmt::format("{}/v1/fonts/{}", api, hop),
              {.status = 302, .location = fmt::format("/v1/fonts/{}", hop + 1)});
    serve(api + "/v1/fonts/4", {.body = "end"});
    EXPECT_EQ(get("https://" + api + "/v1/fonts/1", api, "/v1/fonts"), "end");
    EXPECT_THAT(get("https://" + api + "/v1/fonts/0", api, "/v1/fonts"), StartsWith("font provider request failed: "));
}

TEST_F(FontProvider, RefusesAServerItsAuthoritiesDoNotTrust) {
    serve(api + "/v1/fonts", {.body = "[]"});
    EXPECT_THAT(
        get("https://" + api + "/v1/fonts", api, "/v1/fonts", max_catalog_bytes, server->transport_without_authority()),
        StartsWith("font provider request failed: "));
}

FontWorkerEvent next_event(const Channel<FontWorkerEvent>& events) {
    auto event = events.try_receive();
    if (!event) throw std::runtime_error("the job sent no event");
    if (events.try_receive()) throw std::runtime_error("the job sent two events");
    return std::move(*event);
}

TEST_F(FontProvider, CatalogJobListsTheValidFontsOrSaysWhyNot) {
    serve(api + "/v1/fonts", {.body = R"([{"id":"Bad","family":"Bad","subsets":["latin"],"weights":[400],
        "styles":["normal"],"defSubset":"latin","variable":false,"lastModified":"","category":"serif","type":""},
        {"id":"lora","family":"Lora","subsets":["latin"],"weights":[400],"styles":["normal"],"defSubset":"x",
        "variable":false,"lastModified":"","category":"serif","type":""}])"});
    const Channel<FontWorkerEvent> events;
    fetch_font_catalog(events, server->transport());
    const auto listed = std::get<FontCatalogEvent>(next_event(events)).result;
    ASSERT_TRUE(listed) << listed.error();
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().id, "lora");

    serve(api + "/v1/fonts", {.body = R"({"fonts":[]})"});
    fetch_font_catalog(events, server->transport());
    EXPECT_THAT(std::get<FontCatalogEvent>(next_event(events)).result.error(),
                StartsWith("font provider response is invalid: invalid type: map"));

    serve(api + "/v1/fonts", {.body = "[]"});
    fetch_font_catalog(events, server->transport());
    EXPECT_EQ(std::get<FontCatalogEvent>(next_event(events)).result, std::vector<CatalogFontSummary>{});
}

TEST_F(FontProvider, CatalogJobOnItsOwnThreadSendsOneEvent) {
    serve(api + "/v1/fonts", {.status = 503});
    const Channel<FontWorkerEvent> events;
    start_font_catalog_job(events, server->transport());
    const auto event = events.receive();
    ASSERT_TRUE(event);
    EXPECT_EQ(std::get<FontCatalogEvent>(*event).result.error(), "font provider returned HTTP 503");
    EXPECT_FALSE(events.receive());
    EXPECT_TRUE(events.is_finished());
}

class FontDownload : public FontProvider {
protected:
    WebFontRequest request{.font_id = "roboto",
                           .family = "Roboto",
                           .subset = "latin",
                           .project = document::ProjectID{Uuid{1, 2}},
                           .weight = 400,
                           .style = document::FontStyle::Italic,
                           .target = document::EntityID{Uuid{3, 4}}};

    static std::string details(std::string_view family = "Roboto", std::string_view version = "5.0.8",
                               std::string_view ttf = "https://cdn.jsdelivr.net/fontsource/fonts/roboto@latest/"
                                                      "latin-400-italic.ttf") {
        return fmt::format(R"({{"id":"roboto","family":"{}","npmVersion":"{}","variants":{{"400":{{
            "italic":{{"latin":{{"url":{{"ttf":"{}","woff2":"w"}}}},"greek":{{"url":{{"woff2":"w"}}}}}}}}}}}})",
                           family, version, ttf);
    }

    Result<InspectedFont, std::string> download() {
        const Channel<FontWorkerEvent> events;
        fetch_font_details(events, request, server->transport());
        auto event = std::get<FontDownloadEvent>(next_event(events));
        EXPECT_EQ(event.request, request);
        return std::move(event.result);
    }
};

const std::string pinned_file = "/fontsource/fonts/roboto@5.0.8/latin-400-italic.ttf";

TEST_F(FontDownload, FetchesThePinnedFileAndInspectsIt) {
    const ByteSpan roboto = embedded_text_font();
    serve(api + "/v1/fonts/roboto", {.body = details()});
    serve(cdn + pinned_file, {.body = std::string(text_of(roboto))});
    const auto font = download();
    ASSERT_TRUE(font) << font.error();
    EXPECT_EQ(font->family, "Roboto");
    EXPECT_EQ(font->style, document::FontStyle::Normal);
    EXPECT_EQ(font->content_id, fnv1a(roboto));

    serve(cdn + pinned_file, {.body = "not a font"});
    EXPECT_THAT(download().error(), StartsWith("font data is invalid: "));
}

TEST_F(FontDownload, RefusesAnInvalidIdBeforeAnyRequest) {
    for (const std::string& id : std::vector<std::string>{"", std::string(129, 'a'), "a/b", "a.b", "Roboto", "../x"}) {
        request.font_id = id;
        EXPECT_EQ(download().error(), "font ID is invalid") << id;
    }
    EXPECT_TRUE(served().empty());
}

TEST_F(FontDownload, RefusesDetailsThatDoNotOfferTheFace) {
    const struct {
        std::string details;
        std::function<void(WebFontRequest&)> change;
        std::string_view error;
    } cases[] = {
        {details("roboto"), {}, "requested font face is unavailable"},
        {details("Roboto", std::string(33, '1')), {}, "requested font face is unavailable"},
        {details("Roboto", "5.0.8a"), {}, "requested font face is unavailable"},
        {details(), [](WebFontRequest& r) { r.weight = 700; }, "requested font face is unavailable"},
        {details(), [](WebFontRequest& r) { r.style = document::FontStyle::Normal; },
         "requested font face is unavailable"},
        {details(), [](WebFontRequest& r) { r.subset = "greek"; }, "requested font face is unavailable"},
        {details(), [](WebFontRequest& r) { r.subset = "cyrillic"; }, "requested font face is unavailable"},
        {details("Roboto", "5.0.8", "https://cdn.jsdelivr.net/fontsource/fonts/roboto@5/latin.ttf"), {}, untrusted},
        {details("Roboto", "5.0.8", "https://elsewhere.example/fontsource/fonts/roboto@latest/latin.ttf"),
         {},
         untrusted},
        {R"({"id":"roboto","family":"Roboto","variants":{}})",
         {},
         "font provider response is invalid: missing field `npmVersion` at line 1 column 47"},
    };
    for (const auto& [served_details, change, error] : cases) {
        WebFontRequest original = request;
        if (change) change(request);
        serve(api + "/v1/fonts/roboto", {.body = served_details});
        EXPECT_EQ(download().error(), error) << served_details;
        request = original;
    }
    for (const ServedRequest& request : served()) EXPECT_EQ(request.host, api);
}

TEST_F(FontDownload, BoundsTheFontFile) {
    serve(api + "/v1/fonts/roboto", {.body = details()});
    serve(cdn + pinned_file, {.body = std::string(max_font_download_bytes + 1, 'x'), .announce_length = false});
    EXPECT_EQ(download().error(), "font provider response exceeds 33554432 bytes");
    serve(cdn + pinned_file, {.body = std::string(max_font_download_bytes, 'x')});
    EXPECT_THAT(download().error(), StartsWith("font data is invalid: "));
}

} // namespace
} // namespace corvane::font_catalog
