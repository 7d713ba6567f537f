/*
 * Intersects and joins half-open rectangles; an empty result is {0,0,0,0}, so it compares equal to
 * a default IntRect.
 */
#include "base/int_rect.h"

#include <algorithm>

namespace nimbril {

IntRect Intersect(const IntRect& a, const IntRect& b) {
  const IntRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
  // Touching edges do not overlap: [0,10) and [10,20) give left 10 and right 10, which is empty.
  return r.Empty() ? IntRect{} : r;
}

IntRect Union(const IntRect& a, const IntRect& b) {
  if (a.Empty()) return b.Empty() ? IntRect{} : b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace nimbril
