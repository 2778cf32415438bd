#include "progress/record_double_text.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace gridlot {

std::string FormatRecordDouble(double value) {
  assert(std::isfinite(value) && "FormatRecordDouble needs a finite value");
  // Negative zero is written like zero.
  if (value == 0.0) return "0.0";
  // %G switches to the exponent form below 1E-04 and from 1E+15 on, as the general format of
  // 15 digits does, and drops trailing zeros.
  char buffer[32];
  int length = std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text(buffer, static_cast<size_t>(length));
  if (text.find('.') == std::string::npos && text.find('E') == std::string::npos) text += ".0";
  return text;
}

}  // namespace gridlot
