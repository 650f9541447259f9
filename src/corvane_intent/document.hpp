#pragma once

#include "corvane_base/word_table.hpp"
#include "corvane_document/types/text.hpp"
#include "corvane_intent/intent_type.hpp"

#include <cstdint>
#include <string>
#include <variant>

namespace corvane::intent {

enum class ExportFormat : std::uint8_t { Png, Svg, Gif, Mp4, ProRes, WebM, Lottie };
inline constexpr auto export_format_words = word_table<ExportFormat>({
    {ExportFormat::Png, "png"},
    {ExportFormat::Svg, "svg"},
    {ExportFormat::Gif, "gif"},
    {ExportFormat::Mp4, "mp4"},
    {ExportFormat::ProRes, "prores"},
    {ExportFormat::WebM, "webm"},
    {ExportFormat::Lottie, "lottie"},
});

struct OpenDocument {
    static constexpr IntentType type{"open_document", ModeGate::Always};
};

struct OpenRecentDocument {
    static constexpr IntentType type{"open_recent_document", ModeGate::Always};
    std::string recent;
};

struct InstantiateShowcaseProject {
    static constexpr IntentType type{"instantiate_showcase_project", ModeGate::Always};
    std::string showcase;
};

struct SaveDocument {
    static constexpr IntentType type{"save_document", ModeGate::Always};
};

struct SaveDocumentAs {
    static constexpr IntentType type{"save_document_as", ModeGate::Always};
};

struct ExportReviewPackage {
    static constexpr IntentType type{"export_review_package", ModeGate::Always};
};

struct ImportImage {
    static constexpr IntentType type{"import_image", ModeGate::Edit};
};

struct ImportMesh3d {
    static constexpr IntentType type{"import_mesh_3d", ModeGate::Edit};
};

struct ImportMedia {
    static constexpr IntentType type{"import_media", ModeGate::Edit};
};

struct ImportFont {
    static constexpr IntentType type{"import_font", ModeGate::Edit};
};

struct ImportSvg {
    static constexpr IntentType type{"import_svg", ModeGate::Edit};
};

struct ImportFigmaBundle {
    static constexpr IntentType type{"import_figma_bundle", ModeGate::Edit};
};

struct LoadFontCatalog {
    static constexpr IntentType type{"load_font_catalog", ModeGate::Edit};
};

struct DownloadFont {
    static constexpr IntentType type{"download_font", ModeGate::Edit};
    std::string id;
    std::string family;
    std::string subset;
    std::uint16_t weight = 0;
    document::FontStyle style{};
};

/// The time range and the frame rate are not yet checked against the document.
struct StartExport {
    static constexpr IntentType type{"start_export", ModeGate::Always};
    ExportFormat format{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double fps = 0;
    double start_seconds = 0;
    double end_seconds = 0;
    bool loop_playback = true;
    bool ray_tracing = false;
    std::uint16_t ray_samples = 4;
    std::uint16_t ray_bounces = 3;
    bool ray_denoise = true;
};

struct CancelExport {
    static constexpr IntentType type{"cancel_export", ModeGate::Always};
};

/// Intents that hand over to the shell: opening, saving, importing and exporting.
using DocumentIntent =
    std::variant<OpenDocument, OpenRecentDocument, InstantiateShowcaseProject, SaveDocument, SaveDocumentAs,
                 ExportReviewPackage, ImportImage, ImportMesh3d, ImportMedia, ImportFont, ImportSvg, ImportFigmaBundle,
                 LoadFontCatalog, DownloadFont, StartExport, CancelExport>;

} // namespace corvane::intent
