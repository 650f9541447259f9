#include "corvane_base/fnv.hpp"
#include "corvane_document/types/entity.hpp"

#include <bit>
#include <unordered_set>

namespace corvane::document {
namespace {

constexpr std::uint64_t low_half_offset_basis = 0x84222325cbf29ce4;
constexpr unsigned custom_uuid_version = 8;

void append_little_endian(Bytes& bytes, std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

EffectID derive_effect_id(EntityID entity, std::uint64_t position, std::uint64_t attempt) {
    const auto entity_bytes = entity.uuid.bytes();
    Bytes seed(entity_bytes.begin(), entity_bytes.end());
    append_little_endian(seed, position);
    append_little_endian(seed, attempt);

    const std::uint64_t high = fnv1a(seed);
    for (std::uint8_t& byte : seed) byte = std::rotl(byte, 1);
    const std::uint64_t low = fnv1a(seed, low_half_offset_basis);
    return {Uuid{high, low}.with_version(custom_uuid_version)};
}

} // namespace

void ensure_unique_effect_ids(EntityMap& entities) {
    std::unordered_set<EffectID> used;
    for (auto& [entity_id, entity] : entities) {
        for (std::size_t position = 0; position < entity.effects.size(); ++position) {
            EffectID& id = entity.effects[position].id;
            for (std::uint64_t attempt = 0; id.uuid.is_nil() || !used.insert(id).second; ++attempt)
                id = derive_effect_id(entity_id, position, attempt);
        }
    }
}

} // namespace corvane::document
