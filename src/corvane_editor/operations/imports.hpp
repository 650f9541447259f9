#pragma once

#include "corvane_document/media/font_asset.hpp"
#include "corvane_document/media/media_asset.hpp"
#include "corvane_document/media/mesh_asset.hpp"
#include "corvane_document/media/texture_asset.hpp"
#include "corvane_document/project/project.hpp"
#include "corvane_editor/state/editor_application.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Turning what the shell read from an import dialog into document content. Each operation says whether it changed
// the document; each change is one undo step, applied at once. The importers produce these records.

namespace corvane::editor {

struct ImportedImage {
    std::string name;
    SharedBytes bytes; ///< The encoded file.
    std::uint32_t width = 0, height = 0;
    document::ImageFormat format = document::ImageFormat::Png;
};

/// The first frame of a video or animated GIF.
struct MediaPoster {
    document::ImageFormat format = document::ImageFormat::Png;
    SharedBytes bytes;
    std::uint32_t width = 0, height = 0;
};

struct ImportedMedia {
    std::string name;
    document::MediaAsset asset; ///< Its kind and duration are in the metadata.
    std::vector<std::pair<float, float>> waveform;
    std::optional<MediaPoster> poster; ///< Required for pictures.
};

/// Why imported media changed nothing.
struct MediaRefusal {
    enum class Reason : std::uint8_t {
        NotInEditMode,
        NoProject,       ///< No project is selected, or the project or track it was meant for is gone.
        WrongKind,       ///< Pictures for a track of sound, or sound for a track that shows pictures.
        HeldAsOtherKind, ///< The project holds the same bytes as media of another kind.
        NotTaken,        ///< The document's checks refused the result; `detail` says which.
    };
    Reason reason = Reason::NotTaken;
    std::string detail;
    bool operator==(const MediaRefusal&) const = default;
};

/// An SVG drawing or a Figma bundle as one project, with the importer's report, whose generation is set here.
struct ImportedProject {
    document::Project project;
    ImportReport report;
};

/// An image entity that fits into the selected project, centred, never enlarged.
bool add_imported_image(EditorApplication& app, ImportedImage image);
/// How much of the media a new track plays and the timeline grows to: all of it, up to the longest timeline, which
/// keeps an export of the whole timeline within the export's frame limit at any frame rate.
double timeline_seconds_of(const document::MediaAsset& asset);
/// The media asset with its track, and for pictures an image entity that shows them. Media whose bytes the project
/// already holds shares that asset.
Result<void, MediaRefusal> add_imported_media(EditorApplication& app, ImportedMedia media);
/// Puts new media of the same visual or audio kind behind an existing track, keeping its trimmed length; new pictures
/// show at their own aspect inside the box the old ones were shown in.
Result<void, MediaRefusal> replace_media_asset(EditorApplication& app, document::ProjectID project,
                                               document::MediaTrackID track, ImportedMedia media);
/// Puts a new picture behind an image entity that no media track shows, in the box the old one had: at its own
/// aspect, as large as the box holds and centred in it, as a replaced video's poster is.
bool replace_image_asset(EditorApplication& app, document::ProjectID project, document::EntityID entity,
                         ImportedImage image);
/// Adds the font to the selected project and gives it to the primary text entity.
bool apply_imported_font(EditorApplication& app, document::FontAsset font);
/// Adds the font once, and restyles `text` with it when that is still a text entity.
bool add_project_font(EditorApplication& app, document::ProjectID project, std::optional<document::EntityID> text,
                      document::FontAsset font);
/// A new project right of the others, and the import's report.
bool insert_imported_fragment(EditorApplication& app, ImportedProject imported);

/// Once the frame has applied its commands: reports whether the awaited generated project arrived, and selects it.
void insert_generated_project(EditorApplication& app);

} // namespace corvane::editor
