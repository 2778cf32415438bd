#pragma once
// The text form of a double in the player record: general format, at most 15 significant
// digits, exponent with "E" and at least two exponent digits, ".0" appended when the text has
// neither "." nor "E" (0 → "0.0", 0.00001 → "1E-05", 1.5e20 → "1.5E+20").
#include <string>

namespace gridlot {

// Only for finite values; the record writer decides what a non-finite value becomes.
std::string FormatRecordDouble(double value);

}  // namespace gridlot
