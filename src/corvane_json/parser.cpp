#include "corvane_json/parser.hpp"

#include "corvane_base/invariant.hpp"
#include "corvane_json/deferred_arrays.hpp"
#include "corvane_json/scanner.hpp"
#include "corvane_json/tree_arena.hpp"

#include <algorithm>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace corvane::json {
namespace {

/// What tells the two containers apart.
struct Brackets {
    char closing;
    std::string_view unfinished;
    std::string_view missing_separator;
};

constexpr Brackets array_brackets{']', "EOF while parsing a list", "expected `,` or `]`"};
constexpr Brackets object_brackets{'}', "EOF while parsing an object", "expected `,` or `}`"};

/// Where a check of containers that are not kept stands in the one it is inside.
enum class Next : std::uint8_t { FirstOrClose, SeparatorOrClose };

} // namespace

/// What a parse that leaves its large arrays unbuilt keeps: the text they stand in, the tree's storage, and each
/// array built whole since for a reader that asked for its elements by index.
class DeferredText {
public:
    DeferredText(std::string_view text, DeepValues deep) : text(text), deep(deep) {}

    const std::string_view text;
    const DeepValues deep;
    TreeArena arena;

    /// The array that starts at `offset`, whose elements `depth` containers hold.
    Value built(int depth, std::size_t offset);

private:
    std::mutex mutex_;
    TreeArena built_arena_;
    std::unordered_map<std::size_t, Value> built_;
};

/// Recursive descent. The items of open containers wait on two stacks and move into the arena when they close.
class Parser {
public:
    /// Parses from `offset` into `arena`, or into an arena of its own; `deferral`, when given, leaves large arrays
    /// unbuilt.
    Parser(std::string_view text, std::size_t offset, DeepValues deep, TreeArena* arena, DeferredText* deferral)
        : scanner_(text, offset), deep_(deep), arena_(arena ? arena : &own_arena_), deferral_(deferral) {}

    std::expected<Value, Error> whole() {
        const auto root = value(0);
        if (!root) return std::unexpected(scanner_.error());
        scanner_.skip_white_space();
        if (scanner_.at_end()) return *root;
        scanner_.fail("trailing characters", ErrorKind::TrailingCharacters);
        return std::unexpected(scanner_.error());
    }

    /// The whole of the deferred array at the cursor, whose elements `depth` containers hold.
    Value built_array(int depth) {
        const std::size_t start = scanner_.offset();
        scanner_.accept('[');
        const auto array = container(
            Kind::Array, start, depth, array_brackets, open_elements_, [&] { return value(depth); }, false);
        invariant(array.has_value(), "a deferred array was checked when it was parsed");
        return *array;
    }

    /// Opens the deferred array at the cursor for `next_element`.
    void open_stream(int depth) {
        scanner_.accept('[');
        stream_depth_ = depth;
        stream_mark_ = arena_->mark();
    }

    std::optional<Value> next_element() {
        if (stream_ended_) return std::nullopt;
        arena_->rewind(stream_mark_);
        scanner_.skip_white_space();
        if (scanner_.accept(']')) {
            stream_ended_ = true;
            return std::nullopt;
        }
        if (stream_started_) scanner_.accept(',');
        stream_started_ = true;
        const auto element = value(stream_depth_);
        invariant(element.has_value(), "a deferred array was checked when it was parsed");
        return element;
    }

private:
    using Kind = Value::Kind;

    std::optional<Value> value(int depth) {
        scanner_.skip_white_space();
        const std::size_t start = scanner_.offset();
        const char first = scanner_.peek();
        if (first == '[' || first == '{') {
            if (depth == max_nesting) {
                if (deep_ == DeepValues::KeptUnread) return unread_container(start);
                return scanner_.fail("recursion limit exceeded", ErrorKind::RecursionLimit);
            }
            scanner_.accept(first);
            return first == '[' ? array(start, depth + 1) : object(start, depth + 1);
        }
        if (first == '"') return string(start);
        if (first == '-' || (first >= '0' && first <= '9')) return number(start);
        if (first == 't') return keyword("true", Value(Kind::Boolean, start), 1);
        if (first == 'f') return keyword("false", Value(Kind::Boolean, start), 0);
        if (first == 'n') return keyword("null", Value(Kind::Null, start), 0);
        return end_or_unexpected();
    }

    std::nullopt_t end_or_unexpected() {
        return scanner_.fail(scanner_.at_end() ? "EOF while parsing a value" : "expected value");
    }

    std::optional<Value> keyword(std::string_view word, Value value, std::uint64_t magnitude) {
        if (!scanner_.keyword(word)) return std::nullopt;
        value.magnitude_ = magnitude;
        return value;
    }

    std::optional<Value> number(std::size_t start) {
        const auto token = scanner_.number();
        if (!token) return std::nullopt;
        if (token->integer_magnitude) {
            Value integer(token->negative ? Kind::Negative : Kind::Unsigned, start);
            integer.magnitude_ = *token->integer_magnitude;
            return integer;
        }
        Value number(Kind::Float, start);
        number.wide_ = token->wide;
        number.narrow_ = token->narrow;
        return number;
    }

    std::optional<Value> string(std::size_t start) {
        const auto text = scanner_.string();
        if (!text) return std::nullopt;
        return stored(Kind::String, start, std::span(*text));
    }

    std::optional<Value> array(std::size_t start, int depth) {
        if (const auto bytes = scanner_.byte_array()) return stored(Kind::Bytes, start, *bytes);
        return container(
            Kind::Array, start, depth, array_brackets, open_elements_, [&] { return value(depth); },
            deferral_ != nullptr);
    }

    std::optional<Value> object(std::size_t start, int depth) {
        return container(
            Kind::Object, start, depth, object_brackets, open_members_, [&] { return member(depth); }, false);
    }

    std::optional<Member> member(int depth) {
        if (scanner_.peek() != '"') return unexpected_byte(object_brackets, "key must be a string");
        const auto key = string(scanner_.offset());
        if (!key) return std::nullopt;
        scanner_.skip_white_space();
        if (!scanner_.accept(':')) return unexpected_byte(object_brackets, "expected `:`");
        const auto content = value(depth);
        if (!content) return std::nullopt;
        return Member{*key->as_string(), *content};
    }

    /// `may_defer` leaves the container unbuilt once its items take more than `deferred_array_bytes`: what they took
    /// is given back, and the rest is only checked.
    template <class Item, class ParseItem>
    std::optional<Value> container(Kind kind, std::size_t start, int depth, const Brackets& brackets,
                                   std::vector<Item>& stack, ParseItem parse_item, bool may_defer) {
        const std::size_t first = stack.size();
        const TreeArena::Mark mark = arena_->mark();
        for (scanner_.skip_white_space(); !scanner_.accept(brackets.closing); scanner_.skip_white_space()) {
            if (stack.size() > first) {
                if (!scanner_.accept(',')) return unexpected_byte(brackets, brackets.missing_separator);
                scanner_.skip_white_space();
                if (scanner_.peek() == brackets.closing) return scanner_.fail("trailing comma");
            }
            if (scanner_.at_end()) return scanner_.fail(brackets.unfinished);
            const std::optional<Item> item = parse_item();
            if (!item) return std::nullopt;
            stack.push_back(*item);
            if (may_defer && held_since(mark, (stack.size() - first) * sizeof(Item)) > deferred_array_bytes) {
                stack.resize(first);
                arena_->rewind(mark);
                return deferred(start, depth);
            }
        }
        const Value closed = stored(kind, start, std::span<const Item>(stack).subspan(first));
        stack.resize(first);
        return closed;
    }

    /// What an open container took since `mark`: the places of its items, and the tree of those that closed.
    std::size_t held_since(const TreeArena::Mark& mark, std::size_t item_bytes) const {
        return arena_->handed_out() - mark.handed_out + item_bytes;
    }

    /// The array that opened at `start`, checked to its end after an element, and left as text.
    std::optional<Value> deferred(std::size_t start, int depth) {
        if (!check_rest({&array_brackets}, Next::SeparatorOrClose, depth)) return std::nullopt;
        Value array(Kind::Deferred, start);
        array.depth_ = static_cast<std::uint8_t>(depth);
        array.content_ = deferral_;
        return array;
    }

    /// Checks the container that opens at the cursor, however deep it goes, and keeps none of it.
    std::optional<Value> unread_container(std::size_t start) {
        const char first = scanner_.peek();
        scanner_.accept(first);
        if (!check_rest({first == '[' ? &array_brackets : &object_brackets}, Next::FirstOrClose, std::nullopt))
            return std::nullopt;
        return Value(Kind::BeyondNesting, start);
    }

    /// Checks what remains of the containers in `open`, innermost last, as the rest of the parser would, with a stack
    /// of its own in place of the call stack, and keeps none of it. `depth` is how many containers hold the items of
    /// the first, for the nesting limit; none sets no limit.
    bool check_rest(std::vector<const Brackets*> open, Next next, std::optional<int> depth) {
        while (!open.empty()) {
            const Brackets& brackets = *open.back();
            scanner_.skip_white_space();
            if (scanner_.accept(brackets.closing)) {
                open.pop_back();
                next = Next::SeparatorOrClose;
                continue;
            }
            if (next == Next::SeparatorOrClose) {
                if (!scanner_.accept(',')) return failed(unexpected_byte(brackets, brackets.missing_separator));
                scanner_.skip_white_space();
                if (scanner_.peek() == brackets.closing) return failed(scanner_.fail("trailing comma"));
            }
            if (scanner_.at_end()) return failed(scanner_.fail(brackets.unfinished));
            if (&brackets == &object_brackets) {
                if (scanner_.peek() != '"') return failed(unexpected_byte(object_brackets, "key must be a string"));
                if (!scanner_.string()) return false;
                scanner_.skip_white_space();
                if (!scanner_.accept(':')) return failed(unexpected_byte(object_brackets, "expected `:`"));
            }
            scanner_.skip_white_space();
            next = Next::SeparatorOrClose;
            const char first = scanner_.peek();
            if (first != '[' && first != '{') {
                if (!checked_scalar()) return false;
                continue;
            }
            if (depth && *depth + static_cast<int>(open.size()) - 1 == max_nesting) {
                if (deep_ == DeepValues::Refused) {
                    return failed(scanner_.fail("recursion limit exceeded", ErrorKind::RecursionLimit));
                }
                if (!unread_container(scanner_.offset())) return false;
                continue;
            }
            open.push_back(first == '[' ? &array_brackets : &object_brackets);
            scanner_.accept(first);
            next = Next::FirstOrClose;
        }
        return true;
    }

    /// A value that is not a container, as `value` reads it, kept nowhere.
    bool checked_scalar() {
        const char first = scanner_.peek();
        if (first == '"') return scanner_.string().has_value();
        if (first == '-' || (first >= '0' && first <= '9')) return scanner_.skip_number();
        if (first == 't') return scanner_.keyword("true");
        if (first == 'f') return scanner_.keyword("false");
        if (first == 'n') return scanner_.keyword("null");
        return failed(end_or_unexpected());
    }

    static bool failed(std::nullopt_t /*reason left in the scanner*/) { return false; }

    std::nullopt_t unexpected_byte(const Brackets& brackets, std::string_view message) {
        return scanner_.fail(scanner_.at_end() ? brackets.unfinished : message);
    }

    template <class Item>
    Value stored(Kind kind, std::size_t start, std::span<const Item> items) {
        auto* copy = static_cast<Item*>(arena_->allocate(std::max(items.size_bytes(), sizeof(Item)), alignof(Item)));
        std::uninitialized_copy(items.begin(), items.end(), copy);
        Value value(kind, start);
        value.content_ = copy;
        value.size_ = static_cast<std::uint32_t>(items.size());
        return value;
    }

    Scanner scanner_;
    DeepValues deep_;
    TreeArena own_arena_;
    TreeArena* arena_;
    DeferredText* deferral_;
    std::vector<Value> open_elements_;
    std::vector<Member> open_members_;

    int stream_depth_ = 0;
    TreeArena::Mark stream_mark_;
    bool stream_started_ = false;
    bool stream_ended_ = false;
};

Value DeferredText::built(int depth, std::size_t offset) {
    const std::scoped_lock lock(mutex_);
    const auto [place, is_new] = built_.try_emplace(offset);
    if (is_new) place->second = Parser(text, offset, deep, &built_arena_, this).built_array(depth);
    return place->second;
}

Value build_deferred_array(const Value& deferred) {
    auto* text = static_cast<DeferredText*>(const_cast<void*>(deferred.content_));
    return text->built(deferred.depth_, deferred.offset_);
}

std::expected<Tree, Error> parse(std::string_view text, DeepValues deep, LargeArrays large) {
    // Values hold their offsets and sizes in 32 bits.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(Error{ErrorKind::Syntax, "text exceeds 4 GiB", {1, 1}});
    }
    if (large == LargeArrays::Built) {
        auto arena = std::make_shared<TreeArena>();
        const auto root = Parser(text, 0, deep, arena.get(), nullptr).whole();
        if (!root) return std::unexpected(root.error());
        return Tree(std::move(arena), *root);
    }
    auto deferral = std::make_shared<DeferredText>(text, deep);
    const auto root = Parser(text, 0, deep, &deferral->arena, deferral.get()).whole();
    if (!root) return std::unexpected(root.error());
    return Tree(std::move(deferral), *root);
}

ElementStream::ElementStream(Value array) {
    if (array.kind_ != Value::Kind::Deferred) {
        elements_ = array.elements();
        return;
    }
    auto* text = static_cast<DeferredText*>(const_cast<void*>(array.content_));
    parser_ = std::make_unique<Parser>(text->text, array.offset_, text->deep, nullptr, text);
    parser_->open_stream(array.depth_);
}

ElementStream::~ElementStream() = default;

std::optional<Value> ElementStream::next() {
    if (parser_) return parser_->next_element();
    if (index_ == elements_.size()) return std::nullopt;
    return elements_[index_++];
}

} // namespace corvane::json
