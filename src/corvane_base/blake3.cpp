#include "corvane_base/blake3.hpp"

#include <blake3.h>
#include <fmt/format.h>

#include <array>

namespace corvane {

struct Blake3::State {
    blake3_hasher hasher;
};

Blake3::Blake3() : state_(std::make_unique<State>()) { blake3_hasher_init(&state_->hasher); }

Blake3::~Blake3() = default;

void Blake3::update(ByteSpan bytes) { blake3_hasher_update(&state_->hasher, bytes.data(), bytes.size()); }

std::string Blake3::hex() const {
    std::array<std::uint8_t, BLAKE3_OUT_LEN> digest;
    blake3_hasher_finalize(&state_->hasher, digest.data(), digest.size());
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string blake3_hex(ByteSpan bytes) {
    Blake3 hash;
    hash.update(bytes);
    return hash.hex();
}

} // namespace corvane
