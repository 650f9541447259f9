#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/project/parent_index.hpp"
#include "corvane_export/lottie/lottie_export.hpp"
#include "corvane_export/svg/svg_export.hpp"
#include "corvane_showcase/showcase.hpp"
#include "corvane_text_layout/grapheme_ranges.hpp"
#include "corvane_text_motion/unit_motion.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <set>

// Every showcase piece against the warnings of its Lottie and SVG files: wherever playing the piece shows something
// that the file keeps as stored or leaves out, the warnings name that loss at that entity.

namespace corvane::test {
namespace {

using namespace document;
using exporting::ExportWarning;

/// How many instants of each piece are looked at for the Lottie file, which plays the whole timeline.
constexpr int lottie_instants = 48;

/// A loss, as its warning names it, and another name that may stand for it (a resized path is both).
struct Loss {
    std::string_view words;
    std::string_view or_words = {};
};

/// The warnings of one file, by entity.
struct Warned {
    std::map<EntityID, std::vector<std::string>> messages;
    explicit Warned(const std::vector<ExportWarning>& warnings) {
        for (const ExportWarning& warning : warnings)
            if (warning.entity) messages[*warning.entity].push_back(warning.message);
    }
    bool names(EntityID entity, const Loss& loss) const {
        const auto found = messages.find(entity);
        if (found == messages.end()) return false;
        return std::ranges::any_of(found->second, [&](const std::string& message) {
            return message.find(loss.words) != std::string::npos ||
                   (!loss.or_words.empty() && message.find(loss.or_words) != std::string::npos);
        });
    }
};

bool masked(const Project& project, const ParentIndex& parents, EntityID entity) {
    return std::ranges::any_of(parents.ancestry_of(entity).groups, [&](GroupID id) {
        const Group* group = project.groups.find(id);
        return group && !group->masks.empty();
    });
}

bool stroke_in_part(const Entity& entity) {
    const Shape* shape = entity.shape();
    return shape && std::holds_alternative<PathGeometry>(shape->geometry) && shape->stroke &&
           shape->stroke->width > 0 && shape->stroke_reveal < 1;
}

/// Shown in part, or with a unit that is hidden or not yet at rest.
bool text_in_part(const TextEntity& text) {
    if (text.content.empty()) return false;
    if (text.reveal && text.reveal->parameters.appearance != TextRevealStyle::Normal) {
        const std::size_t units = text_layout::grapheme_ranges(text.content).size();
        for (std::size_t unit = 0; unit < units; ++unit) {
            const auto eased = text_motion::eased_unit_progress(*text.reveal, unit, units);
            if (!eased || *eased < 1) return true;
        }
        return false;
    }
    return std::abs(text.reveal_fraction) < 1;
}

bool text_changing(const TextEntity& text) {
    return text.transition && text.transition->progress > 0 && text.transition->progress < 1;
}

/// What playing `evaluated` shows of `stored` that a Lottie file, which keeps geometry, text and text style as
/// stored, does not.
std::vector<Loss> lottie_losses(const Entity& stored, const Entity& evaluated) {
    std::vector<Loss> losses;
    if (const Shape* before = stored.shape()) {
        const Shape& after = *evaluated.shape();
        if (before->geometry != after.geometry) {
            const auto* was = std::get_if<RectangleGeometry>(&before->geometry);
            const auto* is = std::get_if<RectangleGeometry>(&after.geometry);
            if (was && was->corner_radius != is->corner_radius) losses.push_back({"corner radius"});
            if (!was || was->size != is->size) {
                const bool path = std::holds_alternative<PathGeometry>(before->geometry);
                losses.push_back(path ? Loss{"path morph", "size"} : Loss{"size"});
            }
        }
        if (stroke_in_part(evaluated)) losses.push_back({"stroke reveal"});
    }
    if (const TextEntity* before = stored.text()) {
        const TextEntity& after = *evaluated.text();
        if (before->content != after.content || text_changing(after)) losses.push_back({"counter", "text changes"});
        if (text_in_part(after)) losses.push_back({"text reveal"});
        if (before->style.letter_spacing != after.style.letter_spacing) losses.push_back({"letter spacing"});
        if (before->style.line_height != after.style.line_height) losses.push_back({"line height"});
        if (before->style.fill != after.style.fill) losses.push_back({"text color"});
        if (before->style.stroke != after.style.stroke) losses.push_back({"text outline"});
        if (before->display_size != after.display_size) losses.push_back({"size"});
    }
    if (const ImageEntity* before = stored.image(); before && before->display_size != evaluated.image()->display_size)
        losses.push_back({"size"});
    return losses;
}

/// What the instant of `evaluated` shows that an SVG file of it does not.
std::vector<Loss> svg_losses(const Entity& evaluated) {
    std::vector<Loss> losses;
    if (stroke_in_part(evaluated)) losses.push_back({"stroke reveal"});
    if (const TextEntity* text = evaluated.text()) {
        if (text_in_part(*text)) losses.push_back({"text reveal"});
        if (text_changing(*text)) losses.push_back({"text transition"});
    }
    return losses;
}

/// The losses that neither file can carry at any instant.
std::vector<Loss> lasting_losses(const Project& project, const ParentIndex& parents, EntityID id,
                                 const Entity& entity) {
    std::vector<Loss> losses;
    if (masked(project, parents, id)) losses.push_back({"group mask"});
    if (entity.blend_mode != BlendMode::Normal) losses.push_back({"blend mode"});
    return losses;
}

/// One line for each loss that the warnings do not name, and every loss found, by its words.
struct Findings {
    std::vector<std::string> unnamed;
    std::set<std::string_view> found;
    void check(const Warned& warned, std::string_view file, std::string_view slug, EntityID id, const Entity& entity,
               const std::vector<Loss>& losses) {
        for (const Loss& loss : losses) {
            found.insert(loss.words);
            if (!warned.names(id, loss))
                unnamed.push_back(fmt::format("{}: {} of '{}' in {}", slug, loss.words, entity.name, file));
        }
    }
};

TEST(ShowcaseLosses, EveryLossOfAVectorFileIsNamedAtItsEntity) {
    Findings findings;
    for (const showcase::Piece& piece : showcase::showcase_pieces()) {
        const Project project = showcase::build_piece(piece);
        const ParentIndex parents(project);
        const Warned lottie(exporting::collect_lottie_warnings(project));
        const double duration = project.timeline->settings.duration_seconds;
        std::set<std::pair<EntityID, std::string_view>> seen;
        for (int step = 0; step < lottie_instants; ++step) {
            const Project evaluated = evaluate_project_at(project, duration * step / (lottie_instants - 1));
            for (const auto& [id, entity] : project.entities) {
                std::vector<Loss> losses = lottie_losses(entity, evaluated.entities.at(id));
                if (step == 0)
                    std::ranges::move(lasting_losses(project, parents, id, entity), std::back_inserter(losses));
                std::erase_if(losses, [&](const Loss& loss) { return !seen.insert({id, loss.words}).second; });
                findings.check(lottie, "Lottie", piece.slug, id, entity, losses);
            }
        }
        for (const double time : {0.0, piece.poster_seconds, duration / 2}) {
            const Warned svg(exporting::collect_svg_warnings(project, time));
            const Project evaluated = evaluate_project_at(project, time);
            for (const auto& [id, entity] : project.entities) {
                std::vector<Loss> losses = svg_losses(evaluated.entities.at(id));
                std::ranges::move(lasting_losses(project, parents, id, entity), std::back_inserter(losses));
                findings.check(svg, fmt::format("SVG at {} s", time), piece.slug, id, entity, losses);
            }
        }
    }
    EXPECT_THAT(findings.unnamed, testing::IsEmpty());
    // The pieces show every kind of loss, so none of the checks above can hold for want of a case.
    EXPECT_THAT(findings.found, testing::IsSupersetOf<std::string_view>(
                                    {"group mask", "blend mode", "stroke reveal", "text reveal", "counter",
                                     "path morph", "corner radius", "size", "letter spacing", "text transition"}));
}

// The pieces in which players showed a loss that the export did not name.
TEST(ShowcaseLosses, NamesWhatPlayersWereSeenToLose) {
    const std::pair<std::string_view, std::vector<std::string_view>> cases[] = {
        {"portal-wipe", {"group mask"}},
        {"double-exposure", {"group mask"}},
        {"spotlight-sweep", {"group mask"}},
        {"star-window", {"group mask"}},
        {"hex-iris", {"group mask"}},
        {"riso-print", {"blend mode"}},
        {"goal-rings", {"stroke reveal", "counter"}},
        {"countdown-title", {"stroke reveal", "counter"}},
        {"paper-plane", {"stroke reveal"}},
        {"terminal-type", {"text reveal"}},
        {"wave-line", {"text reveal", "path morph"}},
        {"big-number", {"counter"}},
        {"word-swap", {"text changes"}},
        {"departure-board", {"text changes", "counter"}},
        {"score-strap", {"text changes"}},
        {"blob-morph", {"path morph"}},
        {"play-pause", {"path morph"}},
        {"menu-to-close", {"path morph"}},
        {"shape-shift", {"corner radius", "size"}},
        {"shutter-bands", {"letter spacing", "group mask"}},
    };
    const auto pieces = showcase::showcase_pieces();
    for (const auto& [slug, losses] : cases) {
        const auto piece = std::ranges::find(pieces, slug, &showcase::Piece::slug);
        ASSERT_NE(piece, pieces.end()) << slug;
        std::string text;
        for (const ExportWarning& warning : exporting::collect_lottie_warnings(showcase::build_piece(*piece)))
            text += warning.message + "\n";
        for (const std::string_view loss : losses) EXPECT_THAT(text, testing::HasSubstr(loss)) << slug;
    }
}

} // namespace
} // namespace corvane::test
