#pragma once

#include "corvane_base/bytes.hpp"

#include <memory>
#include <string>

namespace corvane {

/// BLAKE3 over input that arrives in pieces.
class Blake3 {
public:
    Blake3();
    ~Blake3();

    void update(ByteSpan bytes);
    /// The hash of everything so far, as 64 lower-case hexadecimal digits.
    std::string hex() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

std::string blake3_hex(ByteSpan bytes);

} // namespace corvane
