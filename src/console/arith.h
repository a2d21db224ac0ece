// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's arithmetic: every formula is evaluated in long double from
// single-precision operands and stored back as float. Results beyond the
// single-precision range raise "Overflow", a zero divisor "Division by zero";
// results too small for a normal float become zero.
#include "console/source_location.h"

namespace arith {

// Stores an evaluated result as single precision.
float toSingle(long double value, SourceLocation where = SourceLocation::current());

// Nearest whole number, halves to even. Done in floating point, so it is not
// bounded by any integer width: counts that grow for years keep growing.
long double roundHalfEven(long double value);

// round-half-even, then stored as single precision.
float roundToSingle(long double value, SourceLocation where = SourceLocation::current());

long double divide(long double dividend, long double divisor,
                   SourceLocation where = SourceLocation::current());

}  // namespace arith
