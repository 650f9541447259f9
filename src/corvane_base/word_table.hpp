#pragma once

#include "corvane_base/invariant.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace corvane {

template <class Enum>
struct Word {
    Enum value;
    std::string_view text;
};

/// How an enumeration is spelled in files and scripts, stated once for both directions.
template <class Enum, std::size_t Count>
struct WordTable {
    std::array<Word<Enum>, Count> rows;

    constexpr std::string_view text(Enum value) const {
        for (const auto& row : rows)
            if (row.value == value) return row.text;
        broken_invariant("every enumerator has a word");
    }

    constexpr std::optional<Enum> find(std::string_view text) const {
        for (const auto& row : rows)
            if (row.text == text) return row.value;
        return std::nullopt;
    }

    constexpr auto begin() const { return rows.begin(); }
    constexpr auto end() const { return rows.end(); }
    constexpr std::size_t size() const { return Count; }
};

///     inline constexpr auto cap_words = word_table<Cap>({{Cap::Butt, "butt"}, {Cap::Round, "round"}});
template <class Enum, std::size_t Count>
constexpr WordTable<Enum, Count> word_table(const Word<Enum> (&rows)[Count]) {
    return {std::to_array(rows)};
}

} // namespace corvane
