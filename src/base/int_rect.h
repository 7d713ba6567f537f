#pragma once
// The program's one integer rectangle: screen and monitor areas, window places,
// pixel areas of bitmaps and damaged parts of a frame. Half-open: it covers
// [left, right) x [top, bottom), so right - left is the width.

namespace nimbril {

struct IntRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static constexpr IntRect FromSize(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
  }

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool Empty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  constexpr long long Area() const {
    return Empty() ? 0 : static_cast<long long>(Width()) * Height();
  }
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

// Empty rect {0,0,0,0} when the two do not meet.
IntRect Intersect(const IntRect& a, const IntRect& b);
// The smallest rectangle holding both; an empty side is ignored.
IntRect Union(const IntRect& a, const IntRect& b);

}  // namespace nimbril
