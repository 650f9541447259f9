#include "corvane_json/parser.hpp"

#include "corvane_json/scanner.hpp"

#include <algorithm>
#include <limits>
#include <memory_resource>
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

} // namespace

/// Recursive descent. The items of open containers wait on two stacks and move into the arena when they close.
class Parser {
public:
    Parser(std::string_view text, DeepValues deep) : scanner_(text), deep_(deep) {}

    std::expected<Tree, Error> parse() {
        const auto root = value(0);
        if (!root) return std::unexpected(scanner_.error());
        scanner_.skip_white_space();
        if (scanner_.at_end()) return Tree(std::move(arena_), *root);
        scanner_.fail("trailing characters", ErrorKind::TrailingCharacters);
        return std::unexpected(scanner_.error());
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
        return container(Kind::Array, start, array_brackets, open_elements_, [&] { return value(depth); });
    }

    std::optional<Value> object(std::size_t start, int depth) {
        return container(Kind::Object, start, object_brackets, open_members_, [&] { return member(depth); });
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

    template <class Item, class ParseItem>
    std::optional<Value> container(Kind kind, std::size_t start, const Brackets& brackets, std::vector<Item>& stack,
                                   ParseItem parse_item) {
        const std::size_t first = stack.size();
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
        }
        const Value closed = stored(kind, start, std::span<const Item>(stack).subspan(first));
        stack.resize(first);
        return closed;
    }

    /// Checks the container that opens at the cursor as the rest of the parser would, with a stack of its own in
    /// place of the call stack however deep it goes, and keeps none of it.
    std::optional<Value> unread_container(std::size_t start) {
        enum class Next : std::uint8_t { FirstOrClose, Item, SeparatorOrClose };
        std::vector<const Brackets*> open;
        const auto enter = [&] {
            open.push_back(scanner_.peek() == '[' ? &array_brackets : &object_brackets);
            scanner_.accept(scanner_.peek());
        };
        enter();
        Next next = Next::FirstOrClose;
        while (!open.empty()) {
            const Brackets& brackets = *open.back();
            scanner_.skip_white_space();
            if (next != Next::Item && scanner_.accept(brackets.closing)) {
                open.pop_back();
                next = Next::SeparatorOrClose;
                continue;
            }
            if (next == Next::SeparatorOrClose) {
                if (!scanner_.accept(',')) return unexpected_byte(brackets, brackets.missing_separator);
                scanner_.skip_white_space();
                if (scanner_.peek() == brackets.closing) return scanner_.fail("trailing comma");
            }
            if (scanner_.at_end()) return scanner_.fail(brackets.unfinished);
            if (&brackets == &object_brackets) {
                if (scanner_.peek() != '"') return unexpected_byte(object_brackets, "key must be a string");
                if (!scanner_.string()) return std::nullopt;
                scanner_.skip_white_space();
                if (!scanner_.accept(':')) return unexpected_byte(object_brackets, "expected `:`");
            }
            scanner_.skip_white_space();
            if (scanner_.peek() == '[' || scanner_.peek() == '{') {
                enter();
                next = Next::FirstOrClose;
                continue;
            }
            if (!value(0)) return std::nullopt;
            next = Next::SeparatorOrClose;
        }
        return Value(Kind::BeyondNesting, start);
    }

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
    std::shared_ptr<std::pmr::memory_resource> arena_ = std::make_shared<std::pmr::monotonic_buffer_resource>();
    std::vector<Value> open_elements_;
    std::vector<Member> open_members_;
};

std::expected<Tree, Error> parse(std::string_view text, DeepValues deep) {
    // Values hold their offsets and sizes in 32 bits.
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(Error{ErrorKind::Syntax, "text exceeds 4 GiB", {1, 1}});
    }
    return Parser(text, deep).parse();
}

} // namespace corvane::json
