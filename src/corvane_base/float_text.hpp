#pragma once

#include <string>

/// Both forms use the fewest digits that read back as the same value at the value's own width.
namespace corvane {

/// The form of files: 0.1, 100000.0, 1e+13, 1e-7. Content ids are hashes of it. The value must be finite.
void append_float_text(std::string& text, float value);
void append_float_text(std::string& text, double value);
std::string float_text(float value);
std::string float_text(double value);

/// The form of messages and command lines, with no exponent and no ".0": 179, 0.00000011920929, NaN, -inf.
std::string decimal_text(float value);
std::string decimal_text(double value);

} // namespace corvane
