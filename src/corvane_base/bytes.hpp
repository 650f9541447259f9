#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace corvane {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline ByteSpan bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view text_of(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

/// An immutable payload whose copies share one allocation. While a copy is held, `data()` identifies it.
class SharedBytes {
public:
    SharedBytes() = default;
    SharedBytes(Bytes bytes);
    static SharedBytes copy_of(ByteSpan bytes);
    /// Refers to bytes that live as long as the program, such as an embedded file.
    static SharedBytes of_static(ByteSpan bytes);

    const std::uint8_t* data() const { return view_.data(); }
    std::size_t size() const { return view_.size(); }
    bool empty() const { return view_.empty(); }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + size(); }
    ByteSpan span() const { return view_; }

    /// Tries identity before contents.
    bool operator==(const SharedBytes& other) const;

private:
    std::shared_ptr<const Bytes> owner_;
    ByteSpan view_;
};

} // namespace corvane
