#pragma once

#include "corvane_base/bytes.hpp"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

// Damage done to a good file the way disks, transfers, other programs and hostile authors do it: bytes flipped, cut
// or repeated, and, where the format has structure, its fields given other values, removed, repeated or moved.
// The same seed always does the same damage.
namespace corvane::test {

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    /// Flips, overwrites, cuts, repeats and inserts bytes, and writes boundary integers over words.
    Bytes bytes(Bytes data);
    std::string text(std::string data);
    /// Swaps numbers, strings and literals for boundary values, deletes, repeats, nests and moves values.
    std::string json(std::string data);
    /// Gives attributes other values (and the values of other attributes), repeats and removes elements.
    std::string xml(std::string data);
    /// Damages the chunks and then writes their checksums again, so that the damage reaches the decoder.
    Bytes png(Bytes data);
    /// Damages the JSON chunk as JSON, or the whole file as bytes, and writes the lengths again.
    Bytes glb(Bytes data);

    std::size_t below(std::size_t bound) {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }
    bool chance(std::size_t one_in) { return below(one_in) == 0; }

private:
    /// One edit by `once` to eight, or now and then damage to the plain text instead (one time in `plain_odds`).
    std::string edited(std::string data, std::size_t plain_odds, std::string (Mutator::*once)(std::string));
    std::string json_once(std::string data);
    std::string xml_once(std::string data);

    std::mt19937_64 random_;
};

} // namespace corvane::test
