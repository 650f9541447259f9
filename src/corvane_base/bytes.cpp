#include "corvane_base/bytes.hpp"

namespace corvane {

SharedBytes::SharedBytes(Bytes bytes) : owner_(std::make_shared<const Bytes>(std::move(bytes))), view_(*owner_) {}

SharedBytes SharedBytes::copy_of(ByteSpan bytes) { return Bytes(bytes.begin(), bytes.end()); }

SharedBytes SharedBytes::of_static(ByteSpan bytes) {
    SharedBytes shared;
    shared.view_ = bytes;
    return shared;
}

bool SharedBytes::operator==(const SharedBytes& other) const {
    return size() == other.size() && (data() == other.data() || text_of(view_) == text_of(other.view_));
}

} // namespace corvane
