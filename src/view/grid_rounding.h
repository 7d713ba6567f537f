#pragma once
// The grid's one rounding rule: to the nearest integer, halves to the even
// neighbour (22.5 -> 22, 23.5 -> 24), independent of the FPU rounding mode.
#include <cmath>

namespace nimbril {

inline int RoundHalfEven(double v) {
  double whole = std::floor(v);
  const double fraction = v - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<int>(whole);
}

}  // namespace nimbril
