#pragma once

#include "corvane_base/channel.hpp"
#include "corvane_base/result.hpp"
#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/text.hpp"
#include "corvane_font_catalog/catalog_formats.hpp"
#include "corvane_font_catalog/font_http_client.hpp"
#include "corvane_font_catalog/font_inspection.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The two background jobs of the web fonts. Each sends exactly one event and ends.
namespace corvane::font_catalog {

inline constexpr std::string_view font_api_host = "api.fontsource.org";
inline constexpr std::string_view font_cdn_host = "cdn.jsdelivr.net";

inline constexpr std::string_view catalog_path = "/v1/fonts";
inline constexpr std::string_view details_path_prefix = "/v1/fonts/";
inline constexpr std::string_view font_file_path_prefix = "/fontsource/fonts/";
inline constexpr std::uint64_t max_catalog_bytes = 4'194'304;
inline constexpr std::uint64_t max_details_bytes = 524'288;
inline constexpr std::uint64_t max_font_download_bytes = 33'554'432;

/// One face of one catalogue font, for one project.
struct WebFontRequest {
    std::string font_id;
    std::string family;
    std::string subset;
    document::ProjectID project;
    std::uint16_t weight = 400;
    document::FontStyle style = document::FontStyle::Normal;
    /// The text entity to set in the font once it is added; passed through unchanged.
    std::optional<document::EntityID> target;
    bool operator==(const WebFontRequest&) const = default;
};

struct FontCatalogEvent {
    Result<std::vector<CatalogFontSummary>, std::string> result;
};
struct FontDownloadEvent {
    WebFontRequest request;
    /// The face as read from the file; it may differ from the one asked for.
    Result<InspectedFont, std::string> result;
};
using FontWorkerEvent = std::variant<FontCatalogEvent, FontDownloadEvent>;

/// The whole body of a catalogue job's thread.
void fetch_font_catalog(Channel<FontWorkerEvent> events, const FontTransport& transport = {});
/// The whole body of a download job's thread: the font's details, then its TrueType file.
void fetch_font_details(Channel<FontWorkerEvent> events, const WebFontRequest& request,
                        const FontTransport& transport = {});

/// Each on a detached thread of its own, which closes the channel once it has sent its event.
void start_font_catalog_job(Channel<FontWorkerEvent> events, FontTransport transport = {});
void start_font_download_job(Channel<FontWorkerEvent> events, WebFontRequest request, FontTransport transport = {});

} // namespace corvane::font_catalog
