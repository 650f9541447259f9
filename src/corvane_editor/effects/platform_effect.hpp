#pragma once

#include "corvane_document/types/ids.hpp"
#include "corvane_document/types/text.hpp"
#include "corvane_editor/effects/export_settings.hpp"
#include "corvane_motion_presets/preset_library.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// Requests that only the shell can carry out: dialogs, the pasteboard, the window, files, downloads and the export
// worker. The editor queues them during its frame; the shell performs them in order afterwards.

namespace corvane::editor::effect {

struct StartWindowDrag {
    bool operator==(const StartWindowDrag&) const = default;
};
/// Puts the text on the system pasteboard.
struct CopyText {
    std::string text;
    bool operator==(const CopyText&) const = default;
};
/// Reads the pasteboard and hands the text back to the editor.
struct PasteFromPasteboard {
    bool operator==(const PasteFromPasteboard&) const = default;
};
struct OpenDocumentDialog {
    bool operator==(const OpenDocumentDialog&) const = default;
};
struct OpenDocumentPath {
    std::filesystem::path path;
    bool operator==(const OpenDocumentPath&) const = default;
};
/// A new document with one project of that name and size.
struct NewDocument {
    std::string name;
    float width = 0;
    float height = 0;
    bool operator==(const NewDocument&) const = default;
};
/// A copy of the built-in document with that slug.
struct NewDocumentFromTemplate {
    std::string slug;
    bool operator==(const NewDocumentFromTemplate&) const = default;
};
struct SaveDocument {
    std::filesystem::path path;
    bool operator==(const SaveDocument&) const = default;
};
/// A save dialog first.
struct SaveDocumentAs {
    bool operator==(const SaveDocumentAs&) const = default;
};
struct ExportReviewPackage {
    bool operator==(const ExportReviewPackage&) const = default;
};
struct ImportImage {
    bool operator==(const ImportImage&) const = default;
};
struct ImportModel3d {
    bool operator==(const ImportModel3d&) const = default;
};
struct ImportMaterialTexture {
    document::ProjectID project;
    document::EntityID entity;
    std::string slot;
    bool operator==(const ImportMaterialTexture&) const = default;
};
struct ImportEnvironment {
    document::ProjectID project;
    bool operator==(const ImportEnvironment&) const = default;
};
struct ImportMedia {
    bool operator==(const ImportMedia&) const = default;
};
struct ReplaceMedia {
    document::ProjectID project;
    document::MediaTrackID media_track;
    bool operator==(const ReplaceMedia&) const = default;
};
struct ReplaceImage {
    document::ProjectID project;
    document::EntityID entity;
    bool operator==(const ReplaceImage&) const = default;
};
struct ImportFont {
    bool operator==(const ImportFont&) const = default;
};
struct FetchFontCatalog {
    bool operator==(const FetchFontCatalog&) const = default;
};
/// Downloads the font into the project and, with a target, gives that text entity the font.
struct DownloadWebFont {
    std::string id;
    std::string family;
    std::string subset;
    std::uint16_t weight = 400;
    document::FontStyle style{};
    document::ProjectID project;
    std::optional<document::EntityID> target;
    bool operator==(const DownloadWebFont&) const = default;
};
struct ImportSvg {
    bool operator==(const ImportSvg&) const = default;
};
struct ImportFigmaBundle {
    bool operator==(const ImportFigmaBundle&) const = default;
};
struct StartExport {
    ExportSettings settings;
    bool operator==(const StartExport&) const = default;
};
struct CancelExport {
    bool operator==(const CancelExport&) const = default;
};
/// Rewrites the user's motion-preset library file with this whole library.
struct SaveMotionPresetLibrary {
    motion_presets::MotionPresetLibrary library;
    bool operator==(const SaveMotionPresetLibrary&) const = default;
};

} // namespace corvane::editor::effect

namespace corvane::editor {

using PlatformEffect =
    std::variant<effect::StartWindowDrag, effect::CopyText, effect::PasteFromPasteboard, effect::OpenDocumentDialog,
                 effect::OpenDocumentPath, effect::NewDocument, effect::NewDocumentFromTemplate, effect::SaveDocument,
                 effect::SaveDocumentAs, effect::ExportReviewPackage, effect::ImportImage, effect::ImportModel3d,
                 effect::ImportMaterialTexture, effect::ImportEnvironment, effect::ImportMedia, effect::ReplaceMedia,
                 effect::ReplaceImage, effect::ImportFont, effect::FetchFontCatalog, effect::DownloadWebFont,
                 effect::ImportSvg, effect::ImportFigmaBundle, effect::StartExport, effect::CancelExport,
                 effect::SaveMotionPresetLibrary>;

/// Appends the effect unless an equal one is already queued. Paths are equal when their components are.
void queue_platform_effect(std::vector<PlatformEffect>& queue, PlatformEffect effect);

} // namespace corvane::editor
