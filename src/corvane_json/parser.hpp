#pragma once

#include "corvane_json/error.hpp"
#include "corvane_json/value.hpp"

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>

namespace corvane::json {

class Parser;

/// How many arrays and objects may be open at once.
inline constexpr int max_nesting = 127;

/// A parsed text. Owns all that its values refer to, so the text itself may be released, unless the parse left its
/// large arrays as text (`LargeArrays::Deferred`). Copies share the storage.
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

/// What a parse does with an array whose elements would take more than `deferred_array_bytes` of tree.
enum class LargeArrays : bool {
    Built,
    /// Checked and kept as text, so that a reader that takes one element at a time (`ElementStream`) never holds
    /// the whole array twice, once as a tree and once as what it reads it into. The tree then refers to the text,
    /// which must outlive it.
    Deferred,
};

/// Past this many bytes of tree, an array may be left unbuilt.
inline constexpr std::size_t deferred_array_bytes = std::size_t{1} << 20;

/// Parses one value of strict JSON in UTF-8, with nothing but white space around it. Every error has a position.
std::expected<Tree, Error> parse(std::string_view text, DeepValues deep = DeepValues::Refused,
                                 LargeArrays large = LargeArrays::Built);

/// The elements of an array one at a time, each valid until the next is asked for. An array left unbuilt is read
/// from its text, building one element at a time; any other array is read from its tree. Valid as long as the tree.
class ElementStream {
public:
    explicit ElementStream(Value array);
    ~ElementStream();
    ElementStream(const ElementStream&) = delete;
    ElementStream& operator=(const ElementStream&) = delete;

    /// None past the last element, and for a value that is not an array.
    std::optional<Value> next();

private:
    Elements elements_;
    std::size_t index_ = 0;
    std::unique_ptr<Parser> parser_;
};

} // namespace corvane::json
