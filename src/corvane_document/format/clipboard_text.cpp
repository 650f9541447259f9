#include "corvane_document/format/clipboard_text.hpp"

#include "corvane_document/format/record_forms.hpp"
#include "corvane_document/format/schema_version.hpp"
#include "corvane_document/fragment/fragment_validation.hpp"
#include "corvane_json/codec/codec.hpp"
#include "corvane_json/codec/record.hpp"

#include <fmt/format.h>

namespace corvane::document {
namespace {

using ClipFault = AnimationFragmentError::Kind;

// clang-format off
constexpr auto animation_fragment_record = json::record<AnimationFragment>("AnimationFragment",
    json::required<&AnimationFragment::kind>("kind"),
    json::required<&AnimationFragment::version>("version"),
    json::required<&AnimationFragment::clips>("clips"));
// clang-format on

constexpr AnimationFragmentError too_much_text{.kind = ClipFault::OverLimit, .reason = "encoded byte size"};

FragmentError invalid_json(const json::Error& error) {
    return {.kind = FragmentError::Kind::Json, .reason = describe(error)};
}

AnimationFragmentError unreadable_clips(const json::Error&) { return {ClipFault::UnreadableText}; }

/// A pasted text is read as the records it holds: what lies under a key they do not know is skipped however deeply
/// it nests, and only the records' own nesting counts towards the limit.
Result<json::Tree, json::Error> parse_pasted(std::string_view text) {
    return json::parse(text, json::DeepValues::KeptUnread);
}

template <class T>
Result<T, json::Error> read_pasted(std::string_view text) {
    const json::Tree tree = CORVANE_TRY(parse_pasted(text));
    return json::decode<T>(tree.root(), json::Dialect::Clipboard, text);
}

FragmentResult<> check_fragment_version(json::Value root) {
    using Kind = FragmentError::Kind;
    const auto version = schema_version_of(root);
    if (!version) {
        return fail(
            FragmentError{version.error() == VersionFault::Missing ? Kind::MissingVersion : Kind::InvalidVersion});
    }
    if (*version == current_fragment_version) return {};
    return fail(FragmentError{.kind = Kind::UnsupportedVersion, .found = *version});
}

/// The positional form of copied clips is the array [kind, version, clips].
bool is_positional_clips(json::Value root) { return root.is_array() && root.elements().size() == 3; }

Result<std::uint32_t, VersionFault> positional_version_of(json::Value root) {
    const auto version = root.elements()[1].as_u64();
    if (!version || !std::in_range<std::uint32_t>(*version)) return fail(VersionFault::NotAnInteger);
    return static_cast<std::uint32_t>(*version);
}

Result<void, AnimationFragmentError> check_clips_header(json::Value root) {
    const bool is_positional = is_positional_clips(root);
    const json::Value kind = is_positional ? root.elements()[0] : root["kind"];
    if (kind.as_string() != animation_fragment_kind) return fail(AnimationFragmentError{ClipFault::WrongKind});
    const auto version = is_positional ? positional_version_of(root) : schema_version_of(root);
    if (!version) {
        const bool is_missing = version.error() == VersionFault::Missing;
        return fail(AnimationFragmentError{is_missing ? ClipFault::VersionMissing : ClipFault::VersionNotInteger});
    }
    if (*version == current_animation_fragment_version) return {};
    return fail(AnimationFragmentError{.kind = ClipFault::VersionUnsupported, .version = *version});
}

} // namespace

static const json::Form<AnimationFragment>& json_form(json::Of<AnimationFragment>) { return animation_fragment_record; }

FragmentResult<std::string> export_fragment_json(const DocumentFragment& fragment) {
    CORVANE_TRY(validate_document_fragment(fragment));
    return map_error(json::encode(fragment), invalid_json);
}

FragmentResult<DocumentFragment> parse_fragment_json(std::string_view text) {
    if (text.size() > max_fragment_text_bytes) {
        return invalid_fragment(fmt::format("text is {} bytes; the limit is {}", text.size(), max_fragment_text_bytes));
    }
    const json::Tree tree = CORVANE_TRY(map_error(parse_pasted(text), invalid_json));
    CORVANE_TRY(check_fragment_version(tree.root()));
    auto fragment = CORVANE_TRY(
        map_error(json::decode<DocumentFragment>(tree.root(), json::Dialect::Clipboard, text), invalid_json));
    ensure_unique_effect_ids(fragment.entities);
    CORVANE_TRY(validate_document_fragment(fragment));
    return fragment;
}

Result<std::string, AnimationFragmentError> export_animation_fragment_json(const AnimationFragment& fragment) {
    CORVANE_TRY(validate_animation_fragment(fragment));
    std::string text = CORVANE_TRY(map_error(json::encode(fragment), unreadable_clips));
    if (text.size() > max_animation_fragment_bytes) return fail(too_much_text);
    return text;
}

Result<AnimationFragment, AnimationFragmentError> parse_animation_fragment_json(std::string_view text) {
    if (text.size() > max_animation_fragment_bytes) return fail(too_much_text);
    const json::Tree tree = CORVANE_TRY(map_error(parse_pasted(text), unreadable_clips));
    CORVANE_TRY(check_clips_header(tree.root()));
    auto fragment = CORVANE_TRY(
        map_error(json::decode<AnimationFragment>(tree.root(), json::Dialect::Clipboard), unreadable_clips));
    CORVANE_TRY(validate_animation_fragment(fragment));
    return fragment;
}

Result<DocumentFragment, json::Error> read_document_fragment_from_text(std::string_view text) {
    return read_pasted<DocumentFragment>(text);
}

Result<AnimationFragment, json::Error> parse_animation_fragment(std::string_view text) {
    return read_pasted<AnimationFragment>(text);
}

} // namespace corvane::document
