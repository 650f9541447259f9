#pragma once

#include "corvane_json/error.hpp"
#include "corvane_json/value.hpp"

#include <expected>
#include <memory>
#include <string_view>

namespace corvane::json {

/// How many arrays and objects may be open at once.
inline constexpr int max_nesting = 127;

/// A parsed text. Owns all that its values refer to, so the text itself may be released. Copies share the storage.
class Tree {
public:
    Tree(std::shared_ptr<const void> storage, Value root) : storage_(std::move(storage)), root_(root) {}

    Value root() const& { return root_; }
    Value root() const&& = delete;

private:
    std::shared_ptr<const void> storage_;
    Value root_;
};

/// What a parse does with an array or object opened deeper than `max_nesting`.
enum class DeepValues : bool {
    Refused,
    /// Checked and kept as a value that is `is_beyond_nesting`, for a reader that skips values it does not know:
    /// whichever it does read refuses it.
    KeptUnread,
};

/// Parses one value of strict JSON in UTF-8, with nothing but white space around it. Every error has a position.
std::expected<Tree, Error> parse(std::string_view text, DeepValues deep = DeepValues::Refused);

} // namespace corvane::json
