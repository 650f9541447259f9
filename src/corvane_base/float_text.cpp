#include "corvane_base/float_text.hpp"

#include "corvane_base/invariant.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace corvane {
namespace {

/// A finite value as d1.d2d3... x 10^exponent, without trailing zeros.
class Digits {
public:
    template <class Float>
    explicit Digits(Float value) : negative_(std::signbit(value)) {
        char text[32] = {};
        std::to_chars(text, text + sizeof text - 1, std::abs(value), std::chars_format::scientific);
        const char* next = text;
        for (; *next != 'e'; ++next)
            if (*next != '.') digits_[count_++] = *next;
        exponent_ = std::atoi(next + 1);
    }

    int exponent() const { return exponent_; }
    bool is_whole() const { return exponent_ >= count_ - 1; }

    void append_plain(std::string& text) const {
        if (negative_) text += '-';
        if (exponent_ < 0) {
            text.append("0.").append(-exponent_ - 1, '0').append(digits());
        } else if (is_whole()) {
            text.append(digits()).append(exponent_ + 1 - count_, '0');
        } else {
            text.append(digits().substr(0, exponent_ + 1)).append(".").append(digits().substr(exponent_ + 1));
        }
    }

    void append_with_exponent(std::string& text) const {
        if (negative_) text += '-';
        text += digits_[0];
        if (count_ > 1) text.append(".").append(digits().substr(1));
        text.append(exponent_ < 0 ? "e" : "e+").append(std::to_string(exponent_));
    }

private:
    std::string_view digits() const { return {digits_, static_cast<std::size_t>(count_)}; }

    bool negative_;
    char digits_[20];
    int count_ = 0;
    int exponent_ = 0;
};

template <class Float>
void append_file_form(std::string& text, Float value, int lowest_plain_exponent, int highest_plain_exponent) {
    invariant(std::isfinite(value), "only finite floats are written");
    const Digits digits(value);
    if (digits.exponent() < lowest_plain_exponent || digits.exponent() > highest_plain_exponent)
        return digits.append_with_exponent(text);
    digits.append_plain(text);
    if (digits.is_whole()) text += ".0";
}

template <class Float>
std::string file_form(Float value) {
    std::string text;
    append_float_text(text, value);
    return text;
}

template <class Float>
std::string message_form(Float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string text;
    Digits(value).append_plain(text);
    return text;
}

} // namespace

void append_float_text(std::string& text, float value) { append_file_form(text, value, -6, 12); }
void append_float_text(std::string& text, double value) { append_file_form(text, value, -5, 15); }
std::string float_text(float value) { return file_form(value); }
std::string float_text(double value) { return file_form(value); }
std::string decimal_text(float value) { return message_form(value); }
std::string decimal_text(double value) { return message_form(value); }

} // namespace corvane
