#include "corvane_document/evaluation/evaluate.hpp"
#include "corvane_document/format/clipboard_text.hpp"
#include "corvane_document/format/document_file.hpp"
#include "corvane_json/parser.hpp"
#include "support/rich_document.hpp"

#include <gtest/gtest.h>

#include <random>

namespace corvane::document {
namespace {

/// Damages a text, mostly in ways that leave it JSON, so that the damage reaches the records and the model.
class Mutator {
public:
    explicit Mutator(std::string text) : text_(std::move(text)) {
        const json::Tree tree = json::parse(text_).value();
        collect_sites(tree.root());
    }

    std::string next() {
        std::string text = text_;
        std::set<std::size_t, std::greater<>> chosen; // Later sites first, so that earlier offsets stay true.
        for (std::size_t count = 1 + random_() % 3; count > 0; --count) chosen.insert(random_() % sites_.size());
        for (const std::size_t site : chosen) {
            text.replace(sites_[site], token_at(sites_[site]).size(), replacement_for(token_at(sites_[site])));
        }
        if (random_() % 20 == 0) text[random_() % text.size()] = static_cast<char>(random_());
        return text;
    }

private:
    void collect_sites(json::Value value) {
        if (value.as_bytes()) return;
        if (!value.is_array() && !value.is_object()) sites_.push_back(value.offset());
        for (const json::Value element : value.elements()) collect_sites(element);
        for (const json::Member& member : value.members()) collect_sites(member.value);
    }

    std::string_view token_at(std::size_t offset) const {
        return std::string_view(text_).substr(offset, text_.find_first_of(",]}", offset) - offset);
    }

    std::string_view replacement_for(std::string_view token) {
        static constexpr std::string_view numbers[] = {"0",     "-1",   "1e-45", "3e38", "-3e38",      "1e39",
                                                       "1e308", "1e-9", "255",   "0.5",  "4294967295", "5e-324"};
        static constexpr std::string_view strangers[] = {"null", "[]", "{}", "\"\"", "true", "false"};
        if (random_() % 10 == 0) return strangers[random_() % std::size(strangers)];
        if (!token.starts_with('"')) return numbers[random_() % std::size(numbers)];
        // Another string of the text, an id for an id: this rewires references and swaps variants.
        for (;;) {
            const std::string_view other = token_at(sites_[random_() % sites_.size()]);
            if (other.starts_with('"') && other.starts_with("\"0000") == token.starts_with("\"0000")) return other;
        }
    }

    std::string text_;
    std::vector<std::size_t> sites_;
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

TEST(MutatedText, IsRefusedOrGivesAFragmentThatCanBeCopiedAgain) {
    Mutator mutator(test::rich_fragment_text());
    int accepted = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto fragment = parse_fragment_json(mutator.next());
        if (!fragment) continue;
        ++accepted;
        ASSERT_TRUE(parse_fragment_json(export_fragment_json(*fragment).value()) == *fragment) << "round " << round;
    }
    EXPECT_GT(accepted, rounds / 20) << "too few mutations get past the reader to try the model";
}

} // namespace
} // namespace corvane::document
