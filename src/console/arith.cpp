// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/arith.h"

#include <cfloat>
#include <cmath>

#include "console/error.h"

namespace arith {

float toSingle(long double value, SourceLocation where) {
  if (std::isnan(value) || std::fabs(value) > static_cast<long double>(FLT_MAX)) {
    // A value just above FLT_MAX may still round down to it.
    const float rounded = static_cast<float>(value);
    if (std::isnan(value) || std::isinf(rounded)) {
      raiseError(kOverflow, where);
    }
    return rounded;
  }
  const float stored = static_cast<float>(value);
  if (stored != 0.0f && std::fabs(stored) < FLT_MIN) {
    return 0.0f;
  }
  return stored;
}

long double roundHalfEven(long double value) {
  // nearbyint follows the default rounding mode, which is round-to-nearest-even.
  return std::nearbyintl(value);
}

float roundToSingle(long double value, SourceLocation where) { return toSingle(roundHalfEven(value), where); }

long double divide(long double dividend, long double divisor, SourceLocation where) {
  if (divisor == 0.0L) {
    raiseError(kDivisionByZero, where);
  }
  return dividend / divisor;
}

}  // namespace arith
