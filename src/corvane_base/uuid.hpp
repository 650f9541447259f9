#pragma once

#include "corvane_base/result.hpp"

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace corvane {

/// 128 bits, most significant half first. All zero by default.
struct Uuid {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    /// Accepts the hyphenated, 32-digit, braced and `urn:uuid:` forms, in either case.
    static Result<Uuid> parse(std::string_view text);
    static Uuid from_bytes(const std::array<std::uint8_t, 16>& bytes);

    std::array<std::uint8_t, 16> bytes() const;
    static constexpr std::size_t text_size = 36;
    /// Lower case, hyphenated.
    std::string to_string() const;
    /// The same text as `to_string`, into `text_size` chars at `out`.
    void write_text(char* out) const;
    /// The same bits with the version nibble and the standard variant bits set.
    Uuid with_version(unsigned version) const;
    bool is_nil() const { return high == 0 && low == 0; }

    auto operator<=>(const Uuid&) const = default;
};

/// A UUID that names one kind of thing: `using EntityID = Id<struct EntityTag>;`.
template <class Tag>
struct Id {
    Uuid uuid;

    static Result<Id> parse(std::string_view text) { return Id{CORVANE_TRY(Uuid::parse(text))}; }
    std::string to_string() const { return uuid.to_string(); }

    auto operator<=>(const Id&) const = default;
};

/// Makes version 4 UUIDs. It is passed to whatever creates objects, so that tests can seed it. Not thread-safe.
class IdSource {
public:
    /// Seeded by the operating system.
    IdSource();
    /// The same seed gives the same ids.
    explicit IdSource(std::uint64_t seed);
    // A copy would hand out the same ids again.
    IdSource(IdSource&&) = default;
    IdSource& operator=(IdSource&&) = default;

    Uuid next_uuid();

    template <class TypedId>
    TypedId next() {
        return TypedId{next_uuid()};
    }

private:
    std::uint64_t next_bits();

    std::array<std::uint64_t, 4> state_;
};

} // namespace corvane

template <>
struct std::hash<corvane::Uuid> {
    std::size_t operator()(const corvane::Uuid& id) const noexcept { return id.high * 0x9e3779b97f4a7c15 ^ id.low; }
};

template <class Tag>
struct std::hash<corvane::Id<Tag>> {
    std::size_t operator()(const corvane::Id<Tag>& id) const noexcept { return std::hash<corvane::Uuid>{}(id.uuid); }
};
