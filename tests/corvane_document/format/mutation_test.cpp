#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_document/fragment/fragment_import.hpp"
#include "corvane_document/scene/scene_operation.hpp"
#include "corvane_json/parser.hpp"
#include "support/rich_document.hpp"

#include <gtest/gtest.h>

#include <random>

namespace corvane::document {
namespace {

/// Damages a text, mostly in ways that leave it JSON, so that the damage reaches the records and the model:
/// scalars are replaced, and members and elements are dropped or repeated.
class Mutator {
public:
    explicit Mutator(std::string text) : original_(std::move(text)) {}

    std::string next() {
        std::string text = original_;
        for (std::size_t steps = 1 + random_() % 3; steps > 0; --steps) {
            const auto tree = json::parse(text);
            if (!tree) break;
            sites_.clear();
            items_.clear();
            collect(tree->root());
            damage(text);
        }
        if (random_() % 20 == 0) text[random_() % text.size()] = static_cast<char>(random_());
        return text;
    }

private:
    void collect(json::Value value) {
        if (value.as_bytes()) return;
        if (!value.is_array() && !value.is_object()) sites_.push_back(value.offset());
        for (const json::Value element : value.elements()) {
            items_.push_back(element.offset());
            collect(element);
        }
        for (const json::Member& member : value.members()) {
            // The text is compact and its keys hold no escapes, so the key stands right before the value.
            items_.push_back(member.value.offset() - member.key.size() - 3);
            collect(member.value);
        }
    }

    /// Just past the member or element that starts at `begin`.
    static std::size_t end_of(std::string_view text, std::size_t begin) {
        std::size_t depth = 0;
        bool in_string = false;
        for (std::size_t offset = begin; offset < text.size(); ++offset) {
            const char byte = text[offset];
            if (in_string) {
                offset += byte == '\\';
                in_string = byte != '"';
            } else if (byte == '"') {
                in_string = true;
            } else if (byte == '{' || byte == '[') {
                ++depth;
            } else if (byte == '}' || byte == ']' || byte == ',') {
                if (depth == 0) return offset;
                if (byte != ',') --depth;
            }
        }
        return text.size();
    }

    void damage(std::string& text) {
        const std::size_t choice = random_() % 10;
        if (choice < 7 || items_.empty()) {
            const std::size_t site = sites_[random_() % sites_.size()];
            const std::size_t length = text.find_first_of(",]}", site) - site;
            text.replace(site, length, replacement_for(text, text.substr(site, length)));
            return;
        }
        const std::size_t begin = items_[random_() % items_.size()];
        const std::size_t end = end_of(text, begin);
        if (choice < 9) {
            text.insert(end, "," + text.substr(begin, end - begin));
        } else {
            const bool has_comma_after = text[end] == ',';
            const bool has_comma_before = begin > 0 && text[begin - 1] == ',';
            text.erase(begin - (!has_comma_after && has_comma_before),
                       end - begin + (has_comma_after || has_comma_before));
        }
    }

    std::string replacement_for(std::string_view text, std::string_view token) {
        static constexpr std::string_view numbers[] = {"0",     "-1",   "1e-45", "3e38", "-3e38",      "1e39",
                                                       "1e308", "1e-9", "255",   "0.5",  "4294967295", "5e-324"};
        static constexpr std::string_view strangers[] = {"null", "[]", "{}", "\"\"", "true", "false"};
        if (random_() % 10 == 0) return std::string(strangers[random_() % std::size(strangers)]);
        if (!token.starts_with('"')) return std::string(numbers[random_() % std::size(numbers)]);
        // Another string of the text, an id for an id: this rewires references and swaps variants.
        for (;;) {
            const std::size_t site = sites_[random_() % sites_.size()];
            const std::string_view other = text.substr(site, text.find_first_of(",]}", site) - site);
            if (other.starts_with('"') && other.starts_with("\"0000") == token.starts_with("\"0000")) {
                return std::string(other);
            }
        }
    }

    std::string original_;
    std::vector<std::size_t> sites_;
    /// Where each member, with its key, and each element starts.
    std::vector<std::size_t> items_;
    std::mt19937 random_{1};
};

constexpr int rounds = 4000;

TEST(MutatedText, IsRefusedOrGivesADocumentThatEvaluatesAndReadsBack) {
    Mutator mutator(test::rich_document_text());
    int accepted = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto file = decode_document_file(mutator.next());
        if (!file) continue;
        ++accepted;
        for (const Project& project : file->scene.projects.values()) {
            for (const double seconds : {0.0, 0.4, 2.9}) evaluate_project_at(project, seconds);
        }
        ASSERT_TRUE(decode_document_file(write_document_file_json(*file).value()) == *file) << "round " << round;
    }
    EXPECT_GT(accepted, rounds / 20) << "too few mutations get past the reader to try the model";
}

TEST(MutatedText, IsRefusedOrGivesAFragmentThatCanBeCopiedAgainAndPasted) {
    const DocumentFile document = decode_document_file(test::rich_document_text()).value();
    Mutator mutator(test::rich_fragment_text());
    IdSource ids(1);
    int accepted = 0, pasted = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto fragment = parse_fragment_json(mutator.next());
        if (!fragment) continue;
        ++accepted;
        ASSERT_TRUE(parse_fragment_json(export_fragment_json(*fragment).value()) == *fragment) << "round " << round;

        // As the editor pastes: onto a copy of the project, which then replaces it if the scene admits it.
        DocumentFile file = document;
        auto [id, project] = file.scene.projects.entry_at(0);
        if (!import_document_fragment(project, *fragment, {}, ids)) continue;
        if (!apply_scene_operation(file.scene, ReplaceProject{id, project})) continue;
        ++pasted;
        for (const double seconds : {0.0, 0.4, 2.9}) evaluate_project_at(project, seconds);
        ASSERT_TRUE(decode_document_file(write_document_file_json(file).value()) == file) << "round " << round;
    }
    EXPECT_GT(accepted, rounds / 20) << "too few mutations get past the reader to try the model";
    EXPECT_GT(pasted, accepted / 2) << "too few fragments are pasted";
}

TEST(MutatedText, IsRefusedOrGivesClipsThatCanBeCopiedAgain) {
    const DocumentFragment source = parse_fragment_json(test::rich_fragment_text()).value();
    AnimationFragment clips;
    for (const AnimationClip& clip : source.animations.values()) clips.clips.push_back(clip);
    Mutator mutator(export_animation_fragment_json(clips).value());
    int accepted = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto pasted = parse_animation_fragment_json(mutator.next());
        if (!pasted) continue;
        ++accepted;
        const auto copied = export_animation_fragment_json(*pasted);
        ASSERT_TRUE(copied && parse_animation_fragment_json(*copied) == *pasted) << "round " << round;
    }
    EXPECT_GT(accepted, rounds / 20) << "too few mutations get past the reader to try the model";
}

} // namespace
} // namespace corvane::document
